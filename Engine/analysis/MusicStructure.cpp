#include "Engine/analysis/MusicStructure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <tuple>
#include <utility>

namespace engine::analysis {

namespace {

// Energy is read in decibels below the song's loud parts (its 90th percentile beat): 0 dB gives 1,
// kEnergyRangeDb below it gives 0.
constexpr double kLoudPercentile = 0.9;
constexpr double kEnergyRangeDb = 36.0;
// A tempo segment starts where the local beat interval stays this far (log ratio, ~6 %) from the
// running segment's for kTempoHoldBeats beats in a row.
constexpr double kTempoBreak = 0.06;
constexpr int kTempoHoldBeats = 8;
// Bar starts are found by the change of harmony and timbre across a beat (two beats each side),
// helped a little by low onsets (kicks and bass notes fall on many beats, not only on the first);
// and music mostly starts on a bar, so the phase that makes the music's first loud beat a downbeat
// gets a bonus worth most of a clear harmonic cue. Tuned on synthetic songs in 4/4 from 72 to 174 bpm.
constexpr double kLowCue = 0.2;
// A beat's accent is its onset against the song's mean, raised by how far its low onset (kick,
// bass note) stands above the song's usual one, in spreads: the hits a player feels most. Chosen on
// the tuning songs of Tools/song-sets.txt.
constexpr double kLowAccent = 1.0;
constexpr double kOpeningBonus = 0.75;
// Triple metre wins only with this margin over common time, the usual reading of a steady beat.
constexpr double kTripleMargin = 2.0;
// Phrases are this many bars; a section boundary is a phrase start whose before/after contrast
// (kSectionSpanBars on each side) stands this many times above the song's median contrast.
constexpr int kPhraseBars = 4;
constexpr int kSectionSpanBars = 4;
constexpr double kSectionContrast = 1.6;
constexpr int kMinSectionBars = 8;

using Index = std::ptrdiff_t;

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<Index>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    const auto k = static_cast<Index>(std::clamp(p, 0.0, 1.0) * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<std::size_t>(k)];
}

// Scaled to mean 0 and spread 1 (all zeros when flat).
std::vector<double> Standardise(const std::vector<double>& x) {
    std::vector<double> out(x.size(), 0.0);
    if (x.empty()) return out;
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
    double var = 0.0;
    for (double v : x)
        var += (v - mean) * (v - mean);
    const double sd = std::sqrt(var / static_cast<double>(x.size()));
    if (sd <= 1e-12) return out;
    for (std::size_t i = 0; i < x.size(); ++i)
        out[i] = (x[i] - mean) / sd;
    return out;
}

// Per-beat measurements taken from the envelopes.
struct BeatMeasures {
    std::vector<double> onset;                 // strongest onset near the beat
    std::vector<double> lowOnset;              // the same below the high band: kicks and bass notes
    std::vector<double> offOnset;              // onset and low onset halfway to the next beat
    std::vector<double> offLowOnset;           // (0 after the last beat)
    std::vector<double> level;                 // RMS over the beat
    std::vector<std::vector<float>> spectrum;  // mean coarse spectrum over the beat
};

BeatMeasures Measure(const std::vector<Beat>& beats, const SongEnvelopes& e) {
    BeatMeasures m;
    const auto frames =
        static_cast<Index>(std::min({e.strength.size(), e.flux.size(), e.highFlux.size(), e.level.size()}));
    const Index rows = e.groups > 0 ? static_cast<Index>(e.spectra.size()) / e.groups : 0;
    const std::size_t n = beats.size();
    std::vector<Index> frameOf(n + 1);
    for (std::size_t i = 0; i < n; ++i)
        frameOf[i] = static_cast<Index>(std::lround((beats[i].time - e.latencySeconds) * e.frameRate));
    // The last beat lasts as long as the one before it.
    frameOf[n] = n >= 2 ? 2 * frameOf[n - 1] - frameOf[n - 2] : frameOf[n - 1] + 50;
    m.onset.resize(n);
    m.lowOnset.resize(n);
    m.offOnset.assign(n, 0.0);
    m.offLowOnset.assign(n, 0.0);
    m.level.resize(n);
    m.spectrum.assign(n, std::vector<float>(static_cast<std::size_t>(std::max(e.groups, 0)), 0.0f));
    // The strongest onset and low onset within two frames of `centre`.
    auto onsetsAt = [&](Index centre) {
        double onset = 0.0;
        double low = 0.0;
        for (Index f = centre - 2; f <= centre + 2; ++f) {
            if (f < 0 || f >= frames) continue;
            const auto k = static_cast<std::size_t>(f);
            onset = std::max(onset, static_cast<double>(e.strength[k]));
            low = std::max(low, static_cast<double>(e.flux[k] - e.highFlux[k]));
        }
        return std::pair{onset, low};
    };
    for (std::size_t i = 0; i < n; ++i) {
        std::tie(m.onset[i], m.lowOnset[i]) = onsetsAt(frameOf[i]);
        if (i + 1 < n)
            std::tie(m.offOnset[i], m.offLowOnset[i]) = onsetsAt((frameOf[i] + frameOf[i + 1]) / 2);
        const Index a = std::clamp<Index>(frameOf[i], 0, frames);
        const Index b = std::clamp<Index>(std::max(frameOf[i + 1], frameOf[i] + 1), 0, frames);
        double sum2 = 0.0;
        for (Index f = a; f < b; ++f)
            sum2 += static_cast<double>(e.level[static_cast<std::size_t>(f)]) *
                    e.level[static_cast<std::size_t>(f)];
        m.level[i] = b > a ? std::sqrt(sum2 / static_cast<double>(b - a)) : 0.0;
        if (rows == 0) continue;
        const Index ra = std::clamp<Index>(a / e.spectrumFrames, 0, rows - 1);
        const Index rb = std::clamp<Index>(std::max(b / e.spectrumFrames, ra + 1), ra + 1, rows);
        std::vector<float>& s = m.spectrum[i];
        for (Index r = ra; r < rb; ++r) {
            for (int g = 0; g < e.groups; ++g)
                s[static_cast<std::size_t>(g)] += e.spectra[static_cast<std::size_t>(r * e.groups + g)];
        }
        for (float& v : s)
            v /= static_cast<float>(rb - ra);
    }
    return m;
}

// Distance between the mean spectra (and loudness, in 6 dB steps) of items [a, b) and [b, c).
double Contrast(const std::vector<std::vector<float>>& spectrum, const std::vector<double>& levelDb, Index a,
                Index b, Index c) {
    const auto n = static_cast<Index>(spectrum.size());
    a = std::clamp<Index>(a, 0, n);
    b = std::clamp<Index>(b, 0, n);
    c = std::clamp<Index>(c, 0, n);
    if (b <= a || c <= b || spectrum.empty()) return 0.0;
    const std::size_t groups = spectrum[0].size();
    double d2 = 0.0;
    for (std::size_t g = 0; g < groups; ++g) {
        double before = 0.0;
        double after = 0.0;
        for (Index i = a; i < b; ++i)
            before += spectrum[static_cast<std::size_t>(i)][g];
        for (Index i = b; i < c; ++i)
            after += spectrum[static_cast<std::size_t>(i)][g];
        const double diff = before / static_cast<double>(b - a) - after / static_cast<double>(c - b);
        d2 += diff * diff;
    }
    double lb = 0.0;
    double la = 0.0;
    for (Index i = a; i < b; ++i)
        lb += levelDb[static_cast<std::size_t>(i)];
    for (Index i = b; i < c; ++i)
        la += levelDb[static_cast<std::size_t>(i)];
    const double dl = (lb / static_cast<double>(b - a) - la / static_cast<double>(c - b)) / 6.0;
    return std::sqrt(d2 + dl * dl);
}

// Beats where the local beat interval settles at a new value: the starts of tempo segments.
std::vector<std::size_t> TempoSegments(const std::vector<Beat>& beats) {
    std::vector<std::size_t> starts{0};
    const std::size_t n = beats.size();
    if (n < 3) return starts;
    std::vector<double> local(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::vector<double> gaps;
        for (std::size_t j = i >= 4 ? i - 4 : 0; j <= std::min(n - 2, i + 4); ++j)
            gaps.push_back(beats[j + 1].time - beats[j].time);
        local[i] = Median(gaps);
    }
    double current = local[0];
    std::size_t run = 0;
    for (std::size_t i = 1; i < local.size(); ++i) {
        if (std::fabs(std::log(local[i] / current)) > kTempoBreak) {
            if (++run >= static_cast<std::size_t>(kTempoHoldBeats)) {
                const std::size_t start = i + 1 - run;
                if (start - starts.back() >= static_cast<std::size_t>(kTempoHoldBeats))
                    starts.push_back(start);
                current = local[i];
                run = 0;
            }
        } else {
            run = 0;
            // Follows slow drifts inside a segment.
            current = 0.9 * current + 0.1 * local[i];
        }
    }
    return starts;
}

struct Metre {
    int beatsPerBar = 4;
    int phase = 0;  // beats from the segment's first beat to its first downbeat
};

// The bar length and downbeat phase that put the strongest bar-start cues on the downbeats. Music
// mostly starts on a bar: the phase that makes `opening` a downbeat gets kOpeningBonus.
Metre FindMetre(const std::vector<double>& cue, std::size_t first, std::size_t end, std::size_t opening) {
    Metre best;
    double bestScore[5] = {0, 0, 0, 0, 0};
    int bestPhase[5] = {0, 0, 0, 0, 0};
    for (int bar : {3, 4}) {
        bestScore[bar] = -1e9;
        for (int p = 0; p < bar; ++p) {
            double on = 0.0;
            double off = 0.0;
            int non = 0;
            int noff = 0;
            for (std::size_t i = first; i < end; ++i) {
                if (static_cast<int>((i - first) % static_cast<std::size_t>(bar)) == p) {
                    on += cue[i];
                    ++non;
                } else {
                    off += cue[i];
                    ++noff;
                }
            }
            if (non == 0 || noff == 0) continue;
            double s = on / non - off / noff;
            if (opening >= first && opening < end &&
                static_cast<int>((opening - first) % static_cast<std::size_t>(bar)) == p)
                s += kOpeningBonus;
            if (s > bestScore[bar]) {
                bestScore[bar] = s;
                bestPhase[bar] = p;
            }
        }
    }
    best.beatsPerBar =
        bestScore[3] > kTripleMargin * std::max(bestScore[4], 0.0) && bestScore[3] > 0.0 ? 3 : 4;
    best.phase = bestPhase[best.beatsPerBar];
    return best;
}

}  // namespace

MusicStructure FindMusicStructure(const std::vector<Beat>& beats, const SongEnvelopes& envelopes) {
    MusicStructure out;
    const std::size_t n = beats.size();
    if (n == 0) return out;
    const BeatMeasures m = Measure(beats, envelopes);
    out.shape.resize(n);

    // Accent, first part: the onset at the beat against the song's mean onset at beats.
    double meanOnset = 0.0;
    for (double v : m.onset)
        meanOnset += v;
    meanOnset /= static_cast<double>(n);
    // Energy: loudness over the beat in decibels below the song's loud parts.
    const double loud = Percentile(m.level, kLoudPercentile);
    std::vector<double> levelDb(n);
    for (std::size_t i = 0; i < n; ++i) {
        levelDb[i] = 20.0 * std::log10(std::max(m.level[i], 1e-9) / std::max(loud, 1e-9));
        out.shape[i].accent = meanOnset > 0.0 ? m.onset[i] / meanOnset : 1.0;
        out.shape[i].energy = std::clamp(1.0 + levelDb[i] / kEnergyRangeDb, 0.0, 1.0);
    }

    // Bar-start cue: a low onset (kick, bass) and a change of harmony across the beat.
    std::vector<double> change(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<Index>(i);
        change[i] = Contrast(m.spectrum, levelDb, k - 2, k, k + 2);
    }
    const std::vector<double> low = Standardise(m.lowOnset);
    const std::vector<double> harmony = Standardise(change);
    std::vector<double> cue(n);
    for (std::size_t i = 0; i < n; ++i)
        cue[i] = kLowCue * low[i] + harmony[i];
    // Accent, second part: the low onset's lift, then back to a mean of 1 over the song's beats.
    // The onset halfway to the next beat is read on the same scale, against the beats' means.
    double lowMean = 0.0;
    for (double v : m.lowOnset)
        lowMean += v;
    lowMean /= static_cast<double>(n);
    double lowVar = 0.0;
    for (double v : m.lowOnset)
        lowVar += (v - lowMean) * (v - lowMean);
    const double lowSd = std::sqrt(lowVar / static_cast<double>(n));
    double accentSum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        out.shape[i].accent += kLowAccent * std::max(0.0, low[i]);
        accentSum += out.shape[i].accent;
        if (i + 1 < n) {
            const double lift = lowSd > 1e-12 ? std::max(0.0, (m.offLowOnset[i] - lowMean) / lowSd) : 0.0;
            out.shape[i].offbeat = (meanOnset > 0.0 ? m.offOnset[i] / meanOnset : 1.0) + kLowAccent * lift;
        }
    }
    if (accentSum > 0.0) {
        for (BeatShape& b : out.shape) {
            b.accent *= static_cast<double>(n) / accentSum;
            if (b.offbeat > 0.0) b.offbeat *= static_cast<double>(n) / accentSum;
        }
    }

    std::vector<std::size_t> segments = TempoSegments(beats);
    segments.push_back(n);
    std::vector<std::size_t> barStart;    // beat of each bar's downbeat
    std::vector<std::size_t> barSegment;  // which segment each bar belongs to
    for (std::size_t s = 0; s + 1 < segments.size(); ++s) {
        const std::size_t first = segments[s];
        const std::size_t end = segments[s + 1];
        // The first beat of the segment where the music is at half its loudness or more.
        std::size_t opening = first;
        while (opening < end && out.shape[opening].energy < 0.5)
            ++opening;
        const Metre metre = FindMetre(cue, first, end, s == 0 ? opening : end);
        Section section;
        section.firstBeat = first;
        section.beatsPerBar = metre.beatsPerBar;
        std::vector<double> gaps;
        for (std::size_t i = first; i + 1 < end; ++i)
            gaps.push_back(beats[i + 1].time - beats[i].time);
        if (end < n) gaps.push_back(beats[end].time - beats[end - 1].time);
        const double gap = Median(gaps);
        section.bpm = gap > 0.0 ? 60.0 / gap : 0.0;
        out.sections.push_back(section);
        for (std::size_t i = first; i < end; ++i) {
            const auto rel = static_cast<int>(i - first) - metre.phase;
            const int bar = metre.beatsPerBar;
            out.shape[i].barPosition = ((rel % bar) + bar) % bar;
            if (out.shape[i].barPosition == 0) {
                barStart.push_back(i);
                barSegment.push_back(s);
            }
        }
    }

    // Phrases: every kPhraseBars bars of a segment, in the phase whose downbeats bring the most
    // change; a section boundary is a phrase start where the music before and after differ most.
    const std::size_t bars = barStart.size();
    std::vector<double> barChange(bars, 0.0);
    std::vector<double> barContrast(bars, 0.0);
    {
        // Per-bar means of the spectrum and loudness.
        std::vector<std::vector<float>> barSpectrum(bars);
        std::vector<double> barDb(bars, 0.0);
        for (std::size_t b = 0; b < bars; ++b) {
            const std::size_t a = barStart[b];
            const std::size_t z = b + 1 < bars ? barStart[b + 1] : n;
            barSpectrum[b].assign(m.spectrum[a].size(), 0.0f);
            for (std::size_t i = a; i < z; ++i) {
                for (std::size_t g = 0; g < barSpectrum[b].size(); ++g)
                    barSpectrum[b][g] += m.spectrum[i][g];
                barDb[b] += levelDb[i];
            }
            for (float& v : barSpectrum[b])
                v /= static_cast<float>(z - a);
            barDb[b] /= static_cast<double>(z - a);
        }
        for (std::size_t b = 0; b < bars; ++b) {
            const auto k = static_cast<Index>(b);
            barChange[b] = Contrast(barSpectrum, barDb, k - 2, k, k + 2);
            barContrast[b] = Contrast(barSpectrum, barDb, k - kSectionSpanBars, k, k + kSectionSpanBars);
        }
    }
    std::vector<std::size_t> phraseStarts;  // bar indices
    for (std::size_t b = 0; b < bars;) {
        std::size_t e = b;
        while (e < bars && barSegment[e] == barSegment[b])
            ++e;
        int bestPhase = 0;
        double best = -1.0;
        for (int p = 0; p < kPhraseBars; ++p) {
            double sum = 0.0;
            int count = 0;
            for (std::size_t k = b + static_cast<std::size_t>(p); k < e; k += kPhraseBars) {
                sum += barChange[k];
                ++count;
            }
            if (count > 0 && sum / count > best) {
                best = sum / count;
                bestPhase = p;
            }
        }
        for (std::size_t k = b + static_cast<std::size_t>(bestPhase); k < e; k += kPhraseBars)
            phraseStarts.push_back(k);
        b = e;
    }
    for (std::size_t k : phraseStarts)
        out.shape[barStart[k]].phraseStart = true;

    std::vector<double> contrasts;
    for (std::size_t k : phraseStarts)
        contrasts.push_back(barContrast[k]);
    const double typical = Median(contrasts);
    std::vector<std::size_t> boundaries;  // bar indices, strongest first
    std::vector<std::size_t> candidates;
    for (std::size_t k : phraseStarts) {
        if (k >= static_cast<std::size_t>(kMinSectionBars / 2) && k + kMinSectionBars / 2 <= bars &&
            barContrast[k] > kSectionContrast * typical && typical > 0.0)
            candidates.push_back(k);
    }
    std::sort(candidates.begin(), candidates.end(),
              [&](std::size_t a, std::size_t b) { return barContrast[a] > barContrast[b]; });
    for (std::size_t k : candidates) {
        bool clear = true;
        for (std::size_t other : boundaries) {
            if ((k > other ? k - other : other - k) < static_cast<std::size_t>(kMinSectionBars))
                clear = false;
        }
        if (clear) boundaries.push_back(k);
    }
    // Each boundary splits the section it falls in; the new one keeps its tempo and metre.
    for (std::size_t k : boundaries) {
        const std::size_t beat = barStart[k];
        auto it = std::upper_bound(out.sections.begin(), out.sections.end(), beat,
                                   [](std::size_t b, const Section& s) { return b < s.firstBeat; });
        const Section& host = *(it - 1);
        if (host.firstBeat == beat) continue;
        Section split = host;
        split.firstBeat = beat;
        out.sections.insert(it, split);
    }
    return out;
}

}  // namespace engine::analysis
