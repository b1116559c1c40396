#include "Engine/analysis/BeatTracker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::analysis {

namespace {

// Cost of a beat interval that differs from the period, per squared log ratio: an interval 10 %
// off costs about one typical onset peak.
constexpr double kTightness = 100.0;

// A jump of phase: between two steady stretches (at least kLeastStretchBeats intervals each within
// kSteadyInterval of the spacing before), intervals that end up about half a beat off the grid the
// stretch before would have gone on with. They may be few (a beat and a half) or, over a passage
// with little to hold on to, a slow slide of up to kLongestSlide beats.
constexpr double kSteadyInterval = 0.04;
constexpr int kLeastStretchBeats = 4;
constexpr int kLongestSlide = 16;
constexpr double kLeastJump = 0.4;
// The chain keeps its earlier phase through a jump where the beats of that phase still land on
// onsets: their mean strength at least this share of the new phase's.
constexpr double kKeepPhaseShare = 0.33;
// A beat moved to the earlier phase settles on the strongest frame this close to where it falls.
constexpr std::ptrdiff_t kSnapFrames = 2;

struct PhaseJump {
    std::size_t last;   // last beat of the stretch before
    std::size_t first;  // first beat of the stretch after
    double beats;       // how far the stretch after lies off the grid of the one before (-0.5..0.5)
};

class ChainPhase {
public:
    ChainPhase(const std::vector<float>& strength, const std::vector<double>& periodFrames)
        : _strength(strength), _period(periodFrames) {}

    double Period(std::ptrdiff_t frame) const {
        return _period[static_cast<std::size_t>(
            std::clamp<std::ptrdiff_t>(frame, 0, static_cast<std::ptrdiff_t>(_period.size()) - 1))];
    }

    // The strongest frame within kSnapFrames of a position.
    std::ptrdiff_t Snap(double position) const {
        const auto n = static_cast<std::ptrdiff_t>(_strength.size());
        const auto centre = std::clamp<std::ptrdiff_t>(std::lround(position), 0, n - 1);
        std::ptrdiff_t best = centre;
        for (std::ptrdiff_t f = std::max<std::ptrdiff_t>(0, centre - kSnapFrames);
             f <= std::min(n - 1, centre + kSnapFrames); ++f) {
            if (_strength[static_cast<std::size_t>(f)] > _strength[static_cast<std::size_t>(best)]) best = f;
        }
        return best;
    }

    float Strength(std::ptrdiff_t frame) const { return _strength[static_cast<std::size_t>(frame)]; }

    // Jumps are measured against the chain's own spacing just before them, not the tempo path's
    // period: a period a few percent off would otherwise add up to a jump over a few beats.
    std::vector<PhaseJump> Jumps(const std::vector<std::ptrdiff_t>& chain) const {
        std::vector<PhaseJump> jumps;
        const std::size_t m = chain.size();
        const auto stretch = static_cast<std::size_t>(kLeastStretchBeats);
        const auto interval = [&](std::size_t k) { return static_cast<double>(chain[k] - chain[k - 1]); };
        // Intervals from..to (inclusive) all within kSteadyInterval of the spacing.
        const auto steady = [&](std::size_t from, std::size_t to, double spacing) {
            if (from < 1 || to >= m) return false;
            for (std::size_t k = from; k <= to; ++k) {
                if (std::fabs(interval(k) / spacing - 1.0) >= kSteadyInterval) return false;
            }
            return true;
        };
        for (std::size_t a = stretch; a + 1 < m; ++a) {
            const double spacing =
                static_cast<double>(chain[a] - chain[a - stretch]) / static_cast<double>(stretch);
            if (!steady(a + 1 - stretch, a, spacing)) continue;
            // The chain is steady again from beat b on: how far off the grid from a it landed.
            for (std::size_t b = a + 1; b < m && b <= a + static_cast<std::size_t>(kLongestSlide); ++b) {
                if (!steady(b + 1, b + stretch, spacing)) continue;
                const double beats = static_cast<double>(chain[b] - chain[a]) / spacing;
                const double off = beats - std::round(beats);
                if (std::fabs(off) >= kLeastJump) {
                    jumps.push_back({a, b, off});
                    a = b;
                }
                break;
            }
        }
        return jumps;
    }

private:
    const std::vector<float>& _strength;
    const std::vector<double>& _period;
};

// Where the chain jumps by about half a beat and the other phase's beats still land on onsets (the
// kick that goes on when the drums change to double time, while the snare now sits between), the
// stretches are put on one phase: a player's grid does not jump because the strongest accent
// moved. A jump to a phase the other stretches' onsets do not fit stays.
std::vector<std::ptrdiff_t> KeepPhaseThroughJumps(const std::vector<std::ptrdiff_t>& chain,
                                                  const std::vector<float>& strength,
                                                  const std::vector<double>& periodFrames) {
    const ChainPhase phase(strength, periodFrames);
    const std::vector<PhaseJump> jumps = phase.Jumps(chain);
    if (jumps.empty()) return chain;

    // Stretch j runs from the first beat after jump j - 1 (or the chain's start) to the last beat
    // before jump j (or the chain's end); each jump turns the phase by about half a beat, so the
    // stretches alternate between two phases.
    const std::size_t count = jumps.size() + 1;
    const auto first = [&](std::size_t j) { return j == 0 ? std::size_t{0} : jumps[j - 1].first; };
    const auto last = [&](std::size_t j) { return j < jumps.size() ? jumps[j].last : chain.size() - 1; };
    // Beats that move stretch j onto its neighbours' phase, within half a beat.
    const auto towardNeighbours = [&](std::size_t j) {
        const double beats = j == 0 ? jumps[0].beats : -jumps[j - 1].beats;
        return beats - std::round(beats);
    };
    // Mean strength at a stretch's beats moved by some beats, over that at the beats themselves.
    const auto share = [&](std::size_t j, double beats) {
        double kept = 0.0;
        double moved = 0.0;
        for (std::size_t k = first(j); k <= last(j); ++k) {
            kept += phase.Strength(chain[k]);
            moved +=
                phase.Strength(phase.Snap(static_cast<double>(chain[k]) + beats * phase.Period(chain[k])));
        }
        return kept > 0.0 ? moved / kept : 0.0;
    };

    // One phase for the whole chain where the onsets allow it: the stretches of the phase that
    // holds for fewer beats move onto the other, if their moved beats land on onsets (mean share
    // over all of them, by their beats); otherwise those of the other phase, if theirs do;
    // otherwise each of the first that fits moves.
    double moved[2] = {0.0, 0.0};
    double beatsOf[2] = {0.0, 0.0};
    std::vector<double> fit(count);
    for (std::size_t j = 0; j < count; ++j) {
        fit[j] = share(j, towardNeighbours(j));
        const auto beats = static_cast<double>(last(j) - first(j) + 1);
        moved[j % 2] += fit[j] * beats;
        beatsOf[j % 2] += beats;
    }
    const std::size_t fewer = beatsOf[1] <= beatsOf[0] ? 1 : 0;
    const auto fits = [&](std::size_t parity) { return moved[parity] >= kKeepPhaseShare * beatsOf[parity]; };
    const std::size_t mover = !fits(fewer) && fits(1 - fewer) ? 1 - fewer : fewer;
    std::vector<double> shift(count, 0.0);
    for (std::size_t j = mover; j < count; j += 2) {
        if (fit[j] >= kKeepPhaseShare) shift[j] = towardNeighbours(j);
    }

    const auto place = [&](std::size_t j, std::size_t k) {
        return shift[j] == 0.0
                   ? chain[k]
                   : phase.Snap(static_cast<double>(chain[k]) + shift[j] * phase.Period(chain[k]));
    };
    std::vector<std::ptrdiff_t> out;
    for (std::size_t j = 0; j < count; ++j) {
        if (j > 0) {
            if ((shift[j - 1] == 0.0 && shift[j] == 0.0) || out.empty()) {
                for (std::size_t k = jumps[j - 1].last + 1; k < jumps[j - 1].first; ++k)
                    out.push_back(chain[k]);
            } else {
                // The slide between the stretches becomes even steps of about one period.
                const std::ptrdiff_t from = out.back();
                const std::ptrdiff_t to = place(j, first(j));
                const double span = static_cast<double>(to - from);
                const auto steps = std::max<long>(1, std::lround(span / phase.Period(from)));
                for (long i = 1; i < steps; ++i)
                    out.push_back(from + static_cast<std::ptrdiff_t>(std::lround(
                                             span * static_cast<double>(i) / static_cast<double>(steps))));
            }
        }
        for (std::size_t k = first(j); k <= last(j); ++k) {
            // A beat moved past either end of the song is dropped.
            const double target = static_cast<double>(chain[k]) + shift[j] * phase.Period(chain[k]);
            if (target < 0.0 || target > static_cast<double>(strength.size() - 1)) continue;
            const std::ptrdiff_t f = place(j, k);
            if (out.empty() || f > out.back()) out.push_back(f);
        }
    }
    return out;
}

}  // namespace

std::vector<double> TrackBeats(const std::vector<float>& strength, const std::vector<double>& periodFrames) {
    const auto n = static_cast<std::ptrdiff_t>(std::min(strength.size(), periodFrames.size()));
    std::vector<double> beats;
    if (n == 0) return beats;

    double longest = 0.0;
    for (std::ptrdiff_t t = 0; t < n; ++t)
        longest = std::max(longest, periodFrames[static_cast<std::size_t>(t)]);
    // log of every interval the search can meet, so the inner loop does no log.
    std::vector<double> logOf(static_cast<std::size_t>(2.0 * longest) + 2, 0.0);
    for (std::size_t d = 1; d < logOf.size(); ++d)
        logOf[d] = std::log(static_cast<double>(d));

    std::vector<double> total(static_cast<std::size_t>(n));
    std::vector<std::ptrdiff_t> previous(static_cast<std::size_t>(n), -1);
    for (std::ptrdiff_t t = 0; t < n; ++t) {
        const double p = periodFrames[static_cast<std::size_t>(t)];
        const double logP = std::log(p);
        const std::ptrdiff_t lo =
            std::max<std::ptrdiff_t>(0, t - static_cast<std::ptrdiff_t>(std::lround(2.0 * p)));
        const std::ptrdiff_t hi = t - static_cast<std::ptrdiff_t>(std::lround(p / 2.0));
        double best = 0.0;
        std::ptrdiff_t arg = -1;
        for (std::ptrdiff_t tau = lo; tau < hi; ++tau) {
            const double r = logOf[static_cast<std::size_t>(t - tau)] - logP;
            const double v = total[static_cast<std::size_t>(tau)] - kTightness * r * r;
            if (arg < 0 || v > best) {
                best = v;
                arg = tau;
            }
        }
        total[static_cast<std::size_t>(t)] = strength[static_cast<std::size_t>(t)] + (arg >= 0 ? best : 0.0);
        previous[static_cast<std::size_t>(t)] = arg;
    }

    // The chain ends at the best frame within the last period.
    const double lastPeriod = periodFrames[static_cast<std::size_t>(n - 1)];
    const std::ptrdiff_t from =
        std::max<std::ptrdiff_t>(0, n - static_cast<std::ptrdiff_t>(std::lround(lastPeriod)));
    std::ptrdiff_t t = from;
    for (std::ptrdiff_t i = from; i < n; ++i) {
        if (total[static_cast<std::size_t>(i)] > total[static_cast<std::size_t>(t)]) t = i;
    }
    std::vector<std::ptrdiff_t> chain;
    for (; t >= 0; t = previous[static_cast<std::size_t>(t)])
        chain.push_back(t);
    std::reverse(chain.begin(), chain.end());
    chain = KeepPhaseThroughJumps(chain, strength, periodFrames);

    // Sub-frame position: the vertex of a parabola through a local peak and its neighbours.
    beats.reserve(chain.size());
    for (std::ptrdiff_t b : chain) {
        double pos = static_cast<double>(b);
        if (b > 0 && b + 1 < n) {
            const double l = strength[static_cast<std::size_t>(b - 1)];
            const double c = strength[static_cast<std::size_t>(b)];
            const double r = strength[static_cast<std::size_t>(b + 1)];
            const double curve = l - 2.0 * c + r;
            if (c >= l && c >= r && curve < 0.0) pos += std::clamp(0.5 * (l - r) / curve, -0.5, 0.5);
        }
        beats.push_back(pos);
    }
    return beats;
}

}  // namespace engine::analysis
