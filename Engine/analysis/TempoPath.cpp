#include "Engine/analysis/TempoPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Engine/analysis/FftReal.h"

namespace engine::analysis {

namespace {

constexpr double kWindowSeconds = 8.0;
constexpr double kHopSeconds = 0.5;
// Tempo grid: 48 steps per octave (1.5 %) from 35 to 250 bpm.
constexpr double kStepsPerOctave = 48.0;
constexpr double kGridMinBpm = 35.0;
constexpr double kGridMaxBpm = 250.0;
// Outside the preferred band a tempo's evidence fades with this width in octaves.
constexpr double kBandEdgeOctaves = 0.2;
// The periodicity two beats apart backs a tempo with half the weight of its own.
constexpr double kDoublePeriodWeight = 0.5;
// Cost per octave of tempo change between successive windows: slow drifts and real tempo changes
// cost little, a jump to another metrical level for a few windows costs more than it gains.
constexpr double kChangeCostPerOctave = 5.0;
// A change of more than kDriftSteps grid steps between windows (about 4.5 %) also costs kJumpCost:
// a 2:1 or 3:2 reading must hold for many seconds before the path takes it.
constexpr int kDriftSteps = 3;
constexpr double kJumpCost = 12.0;
// How close (log ratio, ~5 %) a stretch's period must be to 2:1 or 3:2 of the main one to be folded.
constexpr double kFoldTolerance = 0.05;
// A metrical level is the beat if its beats show subdivisions (halves or thirds) with at least this
// share of the beat's own periodicity; a level without them is usually the fastest pulse (eighths
// under a slower beat), not the beat.
constexpr double kMinSubdivisionShare = 0.25;
// The fastest pulse is the beat all the same when it repeats as clearly as its pairs do and its
// pattern comes round within four of its pulses (a bar of four beats at that level): a kick and
// snare alternating on every pulse. Eighths under a slower beat repeat less clearly than the
// beats they pair into, or only every eight pulses (a one-drop bar at half the rate).
constexpr double kLeastPulseToPairShare = 0.95;
constexpr double kLeastBarToTwoBarShare = 0.8;
// Periodicity at a multiple of the beat is read at the best lag within this share of it: the
// tempo grid's 1.5 % steps add up over several beats and would miss the sharp peaks.
constexpr double kMultipleLagTolerance = 0.03;
// A level just outside the band is taken only where the kick and bass repeat at its period at least
// twice as clearly as at half of it: a slow song's quarters, not a fast song's pulse read in pairs
// (there the low bands sound on every pulse alike).
constexpr double kMostBassHalfShare = 0.5;

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Normalised autocorrelation of one window, read at fractional lags.
class WindowAcf {
public:
    WindowAcf(int windowFrames)
        : _window(static_cast<std::size_t>(windowFrames)),
          _maxLag(windowFrames / 2),
          _fft(NextPowerOfTwo(windowFrames + windowFrames / 2), false),
          _ifft(_fft.Size(), true),
          _padded(static_cast<std::size_t>(_fft.Size()), 0.0f),
          _bins(static_cast<std::size_t>(_fft.Size() / 2 + 1)),
          _acf(static_cast<std::size_t>(_maxLag + 1)),
          _windowAcf(static_cast<std::size_t>(_maxLag + 1)) {
        for (int i = 0; i < windowFrames; ++i) {
            _window[static_cast<std::size_t>(i)] =
                static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / windowFrames));
        }
        // The taper's own autocorrelation: dividing by it keeps long lags from being penalised.
        Transform(_window.data(), windowFrames);
        std::copy(_acf.begin(), _acf.end(), _windowAcf.begin());
    }

    // Computes the window starting at frame 'first' (frames outside the signal count as zero).
    // Returns the window's variance: how much is going on in it.
    double Compute(const std::vector<float>& x, std::ptrdiff_t first) {
        const auto w = static_cast<std::ptrdiff_t>(_window.size());
        const auto n = static_cast<std::ptrdiff_t>(x.size());
        double mean = 0.0;
        for (std::ptrdiff_t i = 0; i < w; ++i) {
            const std::ptrdiff_t j = first + i;
            mean += (j >= 0 && j < n) ? x[static_cast<std::size_t>(j)] : 0.0f;
        }
        mean /= static_cast<double>(w);
        std::vector<float>& seg = _segment;
        seg.resize(_window.size());
        for (std::ptrdiff_t i = 0; i < w; ++i) {
            const std::ptrdiff_t j = first + i;
            const double v = (j >= 0 && j < n) ? x[static_cast<std::size_t>(j)] : 0.0f;
            seg[static_cast<std::size_t>(i)] =
                static_cast<float>((v - mean) * _window[static_cast<std::size_t>(i)]);
        }
        Transform(seg.data(), static_cast<int>(w));
        for (int l = 0; l <= _maxLag; ++l)
            _acf[static_cast<std::size_t>(l)] /= _windowAcf[static_cast<std::size_t>(l)];
        const double zero = _acf[0];
        if (zero <= 1e-12) {
            std::fill(_acf.begin(), _acf.end(), 0.0f);
            return 0.0;
        }
        for (float& v : _acf)
            v = static_cast<float>(v / zero);
        return zero;
    }

    // The largest value within kMultipleLagTolerance of the lag, in half-frame steps.
    double PeakNear(double lag) const {
        double best = At(lag);
        for (double l = lag * (1.0 - kMultipleLagTolerance); l <= lag * (1.0 + kMultipleLagTolerance);
             l += 0.5)
            best = std::max(best, At(l));
        return best;
    }

    double MaxLag() const { return _maxLag; }

    // Linear interpolation between lags; beyond the longest lag there is no evidence.
    double At(double lag) const {
        if (lag < 0.0 || lag >= _maxLag) return 0.0;
        const auto i = static_cast<std::size_t>(lag);
        const double f = lag - static_cast<double>(i);
        return _acf[i] * (1.0 - f) + _acf[i + 1] * f;
    }

private:
    void Transform(const float* samples, int count) {
        std::fill(_padded.begin(), _padded.end(), 0.0f);
        std::copy(samples, samples + count, _padded.begin());
        _fft.Forward(_padded.data(), _bins.data());
        for (Complex& c : _bins) {
            c.re = c.re * c.re + c.im * c.im;
            c.im = 0.0f;
        }
        _ifft.Inverse(_bins.data(), _padded.data());
        for (int l = 0; l <= _maxLag; ++l)
            _acf[static_cast<std::size_t>(l)] = _padded[static_cast<std::size_t>(l)];
    }

    std::vector<float> _window;
    int _maxLag;
    FftReal _fft;
    FftReal _ifft;
    std::vector<float> _padded;
    std::vector<Complex> _bins;
    std::vector<float> _acf;
    std::vector<float> _windowAcf;
    std::vector<float> _segment;
};

}  // namespace

TempoPathResult EstimateTempoPath(const std::vector<float>& strength, double frameRate,
                                  const TempoSettings& settings, const std::vector<float>& bass) {
    TempoPathResult result;
    const auto frames = static_cast<std::ptrdiff_t>(strength.size());
    if (frames == 0) return result;

    std::vector<double> bpm;
    for (int k = 0;; ++k) {
        const double t = kGridMinBpm * std::pow(2.0, k / kStepsPerOctave);
        if (t > kGridMaxBpm) break;
        bpm.push_back(t);
    }
    const auto states = static_cast<int>(bpm.size());
    const int octave = static_cast<int>(kStepsPerOctave);
    std::vector<double> period(bpm.size());
    std::vector<double> prior(bpm.size());
    for (std::size_t k = 0; k < bpm.size(); ++k) {
        period[k] = 60.0 * frameRate / bpm[k];
        double outside = 0.0;
        if (bpm[k] < settings.minBpm) outside = std::log2(settings.minBpm / bpm[k]);
        if (bpm[k] > settings.maxBpm) outside = std::log2(bpm[k] / settings.maxBpm);
        prior[k] = std::exp(-0.5 * (outside / kBandEdgeOctaves) * (outside / kBandEdgeOctaves));
    }

    const int windowFrames = static_cast<int>(kWindowSeconds * frameRate);
    const auto hop = static_cast<std::ptrdiff_t>(kHopSeconds * frameRate);
    const std::ptrdiff_t windows = (frames + hop - 1) / hop;
    WindowAcf acf(windowFrames);

    // First pass: each window's evidence per tempo, plus what the level choice needs later.
    std::vector<float> evidence(static_cast<std::size_t>(windows * states));
    std::vector<float> beatAcf(evidence.size());
    std::vector<float> subdivisionAcf(evidence.size());
    std::vector<double> activity(static_cast<std::size_t>(windows));
    std::vector<double> periodicity(static_cast<std::size_t>(windows));
    for (std::ptrdiff_t j = 0; j < windows; ++j) {
        const std::ptrdiff_t centre = j * hop;
        activity[static_cast<std::size_t>(j)] = acf.Compute(strength, centre - windowFrames / 2);
        float best = 0.0f;
        const auto row = static_cast<std::size_t>(j * states);
        for (int k = 0; k < states; ++k) {
            const double p = period[static_cast<std::size_t>(k)];
            const double own = acf.At(p);
            const double s = own + kDoublePeriodWeight * acf.At(2.0 * p);
            evidence[row + static_cast<std::size_t>(k)] = static_cast<float>(std::max(0.0, s));
            beatAcf[row + static_cast<std::size_t>(k)] = static_cast<float>(own);
            subdivisionAcf[row + static_cast<std::size_t>(k)] =
                static_cast<float>(std::max(acf.At(p / 2.0), acf.At(p / 3.0)));
            best = std::max(best, evidence[row + static_cast<std::size_t>(k)]);
        }
        periodicity[static_cast<std::size_t>(j)] = best;
        // Each window weighs in by its own shape (normalised); how much it weighs is set below.
        for (int k = 0; k < states; ++k) {
            float& e = evidence[row + static_cast<std::size_t>(k)];
            e = best > 0.0f ? static_cast<float>(e / best * prior[static_cast<std::size_t>(k)]) : 0.0f;
        }
    }
    // A window weighs less if little happens in it, so that the silence after the song does not
    // drag the path away, and less if nothing in it repeats, so that a passage without a pulse (a
    // held pad, a free-time bridge) keeps the tempo around it instead of wandering off to whatever
    // its few onsets line up with.
    const double typicalActivity = Median(activity);
    const double typicalPeriodicity = Median(periodicity);
    for (std::ptrdiff_t j = 0; j < windows; ++j) {
        const auto w = static_cast<std::size_t>(j);
        const double weight = typicalActivity > 0.0 && typicalPeriodicity > 0.0
                                  ? std::min(1.0, activity[w] / typicalActivity) *
                                        std::min(1.0, periodicity[w] / typicalPeriodicity)
                                  : 0.0;
        const auto row = static_cast<std::size_t>(j * states);
        for (int k = 0; k < states; ++k)
            evidence[row + static_cast<std::size_t>(k)] *= static_cast<float>(weight);
    }

    // Viterbi: the best-scoring tempo sequence with a cost per octave of change, and a flat cost
    // on top for any step larger than a drift: the beat level changes where the music changes, not
    // wherever a few windows favour twice or half the tempo.
    const double stepCost = kChangeCostPerOctave / kStepsPerOctave;
    std::vector<double> score(evidence.begin(), evidence.begin() + states);
    std::vector<double> next(bpm.size());
    std::vector<int> arg(bpm.size());
    std::vector<std::uint16_t> from(static_cast<std::size_t>(windows * states), 0);
    for (std::ptrdiff_t j = 1; j < windows; ++j) {
        const auto row = static_cast<std::size_t>(j * states);
        // max over q of score[q] - stepCost * |q - k|, in two sweeps instead of states^2 steps.
        for (int k = 0; k < states; ++k) {
            const auto i = static_cast<std::size_t>(k);
            next[i] = score[i];
            arg[i] = k;
            if (k > 0 && next[i - 1] - stepCost > next[i]) {
                next[i] = next[i - 1] - stepCost;
                arg[i] = arg[i - 1];
            }
        }
        for (int k = states - 2; k >= 0; --k) {
            const auto i = static_cast<std::size_t>(k);
            if (next[i + 1] - stepCost > next[i]) {
                next[i] = next[i + 1] - stepCost;
                arg[i] = arg[i + 1];
            }
        }
        for (int k = 0; k < states; ++k) {
            const auto i = static_cast<std::size_t>(k);
            // A jump pays the flat cost; a drift within kDriftSteps does not.
            double best = next[i] - kJumpCost;
            int bestArg = arg[i];
            for (int q = std::max(0, k - kDriftSteps); q <= std::min(states - 1, k + kDriftSteps); ++q) {
                const double v = score[static_cast<std::size_t>(q)] - stepCost * std::abs(q - k);
                if (v > best) {
                    best = v;
                    bestArg = q;
                }
            }
            next[i] = best + evidence[row + i];
            from[row + i] = static_cast<std::uint16_t>(bestArg);
        }
        score.swap(next);
    }
    std::vector<int> path(static_cast<std::size_t>(windows));
    path.back() = static_cast<int>(std::max_element(score.begin(), score.end()) - score.begin());
    for (std::ptrdiff_t j = windows - 1; j > 0; --j) {
        path[static_cast<std::size_t>(j - 1)] =
            from[static_cast<std::size_t>(j * states + path[static_cast<std::size_t>(j)])];
    }

    // Whether the level 'candidate' steps above the path is a pulse that stands as the beat without
    // subdivisions (see kLeastPulseToPairShare), from the busy windows' periodicity at 1, 2, 4 and
    // 8 of its periods. Only asked of a level that lacks subdivisions, so the windows are computed
    // again here rather than kept for every tempo.
    const auto pulseStandsAlone = [&](int candidate) {
        std::vector<double> pulse;
        std::vector<double> pair;
        std::vector<double> bar;
        std::vector<double> twoBars;
        for (std::ptrdiff_t j = 0; j < windows; ++j) {
            if (typicalActivity <= 0.0 || activity[static_cast<std::size_t>(j)] < 0.5 * typicalActivity)
                continue;
            const int k = std::clamp(path[static_cast<std::size_t>(j)] + candidate, 0, states - 1);
            const double p = period[static_cast<std::size_t>(k)];
            // Two bars longer than the window hold no evidence either way.
            if (8.0 * p * (1.0 + kMultipleLagTolerance) >= acf.MaxLag()) return false;
            acf.Compute(strength, j * hop - windowFrames / 2);
            pulse.push_back(acf.PeakNear(p));
            pair.push_back(acf.PeakNear(2.0 * p));
            bar.push_back(acf.PeakNear(4.0 * p));
            twoBars.push_back(acf.PeakNear(8.0 * p));
        }
        const double pulseMedian = Median(pulse);
        return pulseMedian > 0.0 && pulseMedian >= kLeastPulseToPairShare * Median(pair) &&
               Median(bar) >= kLeastBarToTwoBarShare * Median(twoBars);
    };

    // Metrical level: the fastest of double, same and half tempo that stays in the band and whose
    // beats are subdivided, or that stands as the beat without them. If none in the band is, the
    // fastest such level just outside it (a ballad at 64 bpm, whose eighths at 128 are no beat of
    // their own); if none is there either, the path's own level stays.
    const auto medianBpmOf = [&](int candidate) {
        std::vector<double> tempos;
        for (std::ptrdiff_t j = 0; j < windows; ++j)
            tempos.push_back(bpm[static_cast<std::size_t>(
                std::clamp(path[static_cast<std::size_t>(j)] + candidate, 0, states - 1))]);
        return Median(tempos);
    };
    const auto isBeat = [&](int candidate) {
        std::vector<double> own;
        std::vector<double> sub;
        for (std::ptrdiff_t j = 0; j < windows; ++j) {
            const int k = std::clamp(path[static_cast<std::size_t>(j)] + candidate, 0, states - 1);
            const auto cell = static_cast<std::size_t>(j * states + k);
            own.push_back(beatAcf[cell]);
            sub.push_back(subdivisionAcf[cell]);
        }
        const double ownMedian = Median(own);
        return (ownMedian > 0.0 && Median(sub) >= kMinSubdivisionShare * ownMedian) ||
               pulseStandsAlone(candidate);
    };
    // Whether the low bands (kick and bass) mark the level's beats far more than the points halfway
    // between them: over the busy windows, their periodicity at the period against that at half.
    const std::vector<float>& low = bass.empty() ? strength : bass;
    const auto bassMarksTheBeat = [&](int candidate) {
        std::vector<double> whole;
        std::vector<double> half;
        for (std::ptrdiff_t j = 0; j < windows; ++j) {
            if (typicalActivity <= 0.0 || activity[static_cast<std::size_t>(j)] < 0.5 * typicalActivity)
                continue;
            const int k = std::clamp(path[static_cast<std::size_t>(j)] + candidate, 0, states - 1);
            const double p = period[static_cast<std::size_t>(k)];
            if (p * (1.0 + kMultipleLagTolerance) >= acf.MaxLag()) return false;
            acf.Compute(low, j * hop - windowFrames / 2);
            whole.push_back(acf.PeakNear(p));
            half.push_back(acf.PeakNear(p / 2.0));
        }
        const double wholeMedian = Median(whole);
        return wholeMedian > 0.0 && Median(half) < kMostBassHalfShare * wholeMedian;
    };
    const double lowestNear = settings.minBpm * std::pow(2.0, -kBandEdgeOctaves);
    const double highestNear = settings.maxBpm * std::pow(2.0, kBandEdgeOctaves);
    int shift = 0;
    bool found = false;
    for (int candidate : {octave, 0, -octave}) {
        const double median = medianBpmOf(candidate);
        if (median < settings.minBpm || median > settings.maxBpm) continue;
        if (isBeat(candidate)) {
            shift = candidate;
            found = true;
            break;
        }
    }
    for (int candidate : {octave, 0, -octave}) {
        if (found) break;
        const double median = medianBpmOf(candidate);
        const bool inBand = median >= settings.minBpm && median <= settings.maxBpm;
        if (inBand || median < lowestNear || median > highestNear) continue;
        if (isBeat(candidate) && bassMarksTheBeat(candidate)) {
            shift = candidate;
            found = true;
        }
    }

    std::vector<double> windowPeriod(static_cast<std::size_t>(windows));
    std::vector<double> tempos(static_cast<std::size_t>(windows));
    for (std::ptrdiff_t j = 0; j < windows; ++j) {
        const int k = std::clamp(path[static_cast<std::size_t>(j)] + shift, 0, states - 1);
        windowPeriod[static_cast<std::size_t>(j)] = period[static_cast<std::size_t>(k)];
        tempos[static_cast<std::size_t>(j)] = bpm[static_cast<std::size_t>(k)];
    }
    // One metrical level for the song: a stretch whose path stands at twice, half, 3:2 or 2:3 the
    // song's main beat period is the same music read at another level (an intro in double time, a
    // bridge heard in three against two) and is folded back onto the main level, keeping its drift.
    // Real tempo changes by those exact ratios are rare; other ratios (120 to 90 bpm is 4:3,
    // 100 to 130 bpm is 1.3) are kept as they are.
    {
        std::vector<double> active;
        for (std::ptrdiff_t j = 0; j < windows; ++j) {
            if (typicalActivity > 0.0 && activity[static_cast<std::size_t>(j)] >= 0.5 * typicalActivity)
                active.push_back(windowPeriod[static_cast<std::size_t>(j)]);
        }
        const double main = active.empty() ? Median(windowPeriod) : Median(active);
        for (std::ptrdiff_t j = 0; j < windows && main > 0.0; ++j) {
            double& p = windowPeriod[static_cast<std::size_t>(j)];
            for (double r : {2.0, 0.5, 1.5, 2.0 / 3.0}) {
                if (std::fabs(std::log(p / main / r)) < kFoldTolerance) {
                    p /= r;
                    tempos[static_cast<std::size_t>(j)] = 60.0 * frameRate / p;
                    break;
                }
            }
        }
    }
    result.medianBpm = Median(tempos);
    // How clearly the chosen beat repeats where something is going on: its own periodicity, or
    // that of its bar-length multiple, in the windows at least half as busy as a typical one.
    std::vector<double> clarity;
    for (std::ptrdiff_t j = 0; j < windows; ++j) {
        if (typicalActivity <= 0.0 || activity[static_cast<std::size_t>(j)] < 0.5 * typicalActivity) continue;
        const int k = std::clamp(path[static_cast<std::size_t>(j)] + shift, 0, states - 1);
        clarity.push_back(beatAcf[static_cast<std::size_t>(j * states + k)]);
    }
    result.pulseClarity = Median(clarity);
    result.periodFrames.resize(static_cast<std::size_t>(frames));
    for (std::ptrdiff_t i = 0; i < frames; ++i) {
        const std::ptrdiff_t j = std::min(i / hop, windows - 1);
        const double f = static_cast<double>(i - j * hop) / static_cast<double>(hop);
        const double a = windowPeriod[static_cast<std::size_t>(j)];
        const double b = windowPeriod[static_cast<std::size_t>(std::min(j + 1, windows - 1))];
        result.periodFrames[static_cast<std::size_t>(i)] = a + (b - a) * f;
    }
    return result;
}

}  // namespace engine::analysis
