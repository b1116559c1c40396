#include "Chart/ChartGenerator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace game {

namespace an = engine::analysis;

namespace {

using BT = EffectBeats::BannerType;

// A bar whose mean energy is below this (about 20 dB under the song's loud parts) is quiet.
constexpr double kQuietEnergy = 0.45;
// A bar whose beats carry on average less than this accent (a held pad, a fading chord) has
// nothing to strike, however loud it is: it counts as quiet too.
constexpr double kStillAccent = 0.35;
// Density follows energy: from the soft rate at kQuietEnergy to the full rate at kLoudEnergy.
constexpr double kLoudEnergy = 0.85;
// ... and how hard the bar's beats are struck: its mean accent (1 for the song as a whole) scales
// the rate within these bounds, so that bars of strong hits press more than bars of even ones.
constexpr double kLeastAccentDensity = 0.7;
constexpr double kMostAccentDensity = 1.3;
// Hard presses between beats in sections of 100 bpm or slower (half beats 0.3 s apart or more),
// Normal in sections below the preferred beat band (68 bpm or slower, half beats 0.44 s apart or
// more, where beats alone cannot carry its rate), both only where the music has an onset there:
// a half beat whose accent is below kOffbeatOnset gets none.
constexpr double kOffbeatOnset = 0.15;
// A phrase's quota takes only beats at least this strong against the phrase's mean accent; what
// it cannot place carries on to the next phrases, and the coverage and top-up passes fill the rest.
constexpr double kWeakAccent = 1.0;
// The lead-in: no press in the first bars of the music.
constexpr int kLeadInBars = 2;
// Headings stay within +-65 degrees of +X, so the path always moves on and never crosses itself.
constexpr float kSectionHeading[3] = {0.0f, 35.0f, -35.0f};
constexpr float kPhraseTurn[4] = {0.0f, 25.0f, 0.0f, -25.0f};

double MedianGap(const std::vector<an::Beat>& beats, std::size_t first, std::size_t end) {
    std::vector<double> gaps;
    for (std::size_t i = first; i + 1 < std::min(end + 1, beats.size()); ++i)
        gaps.push_back(beats[i + 1].time - beats[i].time);
    if (gaps.empty()) return 0.5;
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

struct Slot {
    std::size_t beat = 0;
    std::size_t section = 0;
    double score = 0.0;
    bool taken = false;
    bool gap = false;
    bool blocked = false;  // the point after a gap: its row is the gap's
};

class Builder {
public:
    Builder(const an::AnalysisResult& shaped, ChartDifficulty difficulty)
        : _a(shaped), _rules(RulesFor(difficulty)), _quiet(QuietBeats(shaped)) {}

    LevelTable Build() {
        MakeSlots();
        PlaceGaps();
        PlaceObstacles();
        return Rows();
    }

private:
    std::size_t SectionEnd(std::size_t s) const {
        return s + 1 < _a.sections.size() ? _a.sections[s + 1].firstBeat : _a.beats.size();
    }

    void MakeSlots() {
        const std::size_t n = _a.beats.size();
        // The lead-in counts from the first beat that is not quiet.
        std::size_t opening = 0;
        while (opening < n && _quiet[opening])
            ++opening;
        const int bar0 = _a.sections.empty() ? 4 : _a.sections[0].beatsPerBar;
        std::size_t downbeats = 0;
        _leadInEnd = n;
        for (std::size_t i = opening; i < n; ++i) {
            if (_a.shape[i].barPosition == 0 && ++downbeats > static_cast<std::size_t>(kLeadInBars)) {
                _leadInEnd = i;
                break;
            }
        }
        _leadInEnd =
            std::max<std::size_t>({_leadInEnd, opening + static_cast<std::size_t>(kLeadInBars * bar0), 3});
        for (std::size_t s = 0; s < _a.sections.size(); ++s) {
            const an::Section& sec = _a.sections[s];
            const double period = MedianGap(_a.beats, sec.firstBeat, SectionEnd(s));
            int grid = 1;
            while (grid < 4 && grid * period < _rules.minSpacing)
                grid *= 2;
            if (_rules.everyOtherAbove > 0.0 && 60.0 / period > _rules.everyOtherAbove)
                grid = std::max(grid, 2);
            if (sec.beatsPerBar % grid != 0) grid = sec.beatsPerBar;
            _grid.push_back(grid);
            _period.push_back(period);
            // The grid's phase in the bar: the one on the stronger beats (every other beat may be
            // the backbeat).
            int phase = 0;
            double bestAccent = -1.0;
            for (int p = 0; p < grid; ++p) {
                double sum = 0.0;
                int count = 0;
                for (std::size_t i = sec.firstBeat; i < SectionEnd(s); ++i) {
                    if (_a.shape[i].barPosition % grid == p) {
                        sum += _a.shape[i].accent;
                        ++count;
                    }
                }
                if (count > 0 && sum / count > bestAccent + 1e-9) {
                    bestAccent = sum / count;
                    phase = p;
                }
            }
            for (std::size_t i = sec.firstBeat; i < SectionEnd(s); ++i) {
                const an::BeatShape& b = _a.shape[i];
                if (b.barPosition % grid != phase) continue;
                Slot slot;
                slot.beat = i;
                slot.section = s;
                // Strong beats first; the bar's first beat and its middle are where a player expects them.
                slot.score = b.accent + (b.barPosition == 0 ? 0.1 : 0.0) +
                             (2 * b.barPosition == sec.beatsPerBar ? 0.05 : 0.0);
                _slots.push_back(slot);
            }
        }
    }

    bool Playable(std::size_t k) const {
        const Slot& s = _slots[k];
        // A point between beats is pressed only where the music strikes there.
        if (!_a.beats[s.beat].isBeat && _a.shape[s.beat].accent < kOffbeatOnset) return false;
        // The last beat has no segment after it for a gap or a window to open on.
        return s.beat >= _leadInEnd && !_quiet[s.beat] && s.beat + 1 < _a.beats.size();
    }

    double TimeOf(std::size_t k) const { return _a.beats[_slots[k].beat].time; }

    // Taken slots on both sides of k, within the spacing, and the run cap with its rest.
    bool Fits(std::size_t k, bool asGap) const {
        if (_slots[k].taken || _slots[k].blocked || !Playable(k)) return false;
        const double t = TimeOf(k);
        for (std::size_t j = k; j-- > 0;) {
            if (t - TimeOf(j) >= _rules.minSpacing) break;
            if (_slots[j].taken) return false;
        }
        for (std::size_t j = k + 1; j < _slots.size(); ++j) {
            if (TimeOf(j) - t >= _rules.minSpacing) break;
            if (_slots[j].taken) return false;
        }
        // A gap's end point carries the gap's row: the slot on it stays free.
        if (asGap && k + 1 < _slots.size() && _slots[k + 1].beat == _slots[k].beat + 1 && _slots[k + 1].taken)
            return false;
        // Runs: consecutive taken slots of one section around k.
        std::size_t first = k;
        while (first > 0 && _slots[first - 1].taken && _slots[first - 1].section == _slots[k].section)
            --first;
        std::size_t last = k;
        while (last + 1 < _slots.size() && _slots[last + 1].taken &&
               _slots[last + 1].section == _slots[k].section)
            ++last;
        const auto run = static_cast<int>(last - first + 1);
        if (run > _rules.longestRun) return false;
        // A run of the longest length is followed by a rest, and k may not start right after one.
        auto runBefore = [&](std::size_t end) {  // length of the taken run ending at slot end
            int length = 0;
            for (std::size_t j = end + 1; j-- > 0 && _slots[j].taken;)
                ++length;
            return length;
        };
        // k may not follow a longest run with fewer than the rest's free slots between. The rest
        // is counted in beats, so on a grid of every other beat one free slot is rest enough.
        const int grid = _grid[_slots[k].section];
        const auto rest = static_cast<std::size_t>(std::max(1, (_rules.restBeats + grid - 1) / grid));
        for (std::size_t d = 2; d <= rest && first >= d; ++d) {
            const std::size_t end = first - d;
            if (_slots[end].taken && runBefore(end) >= _rules.longestRun) return false;
        }
        if (run == _rules.longestRun) {
            for (std::size_t d = 1; d <= rest && last + d < _slots.size(); ++d) {
                if (_slots[last + d].taken) return false;
            }
        }
        return true;
    }

    void Take(std::size_t k, bool gap) {
        _slots[k].taken = true;
        _slots[k].gap = gap;
        if (gap && k + 1 < _slots.size() && _slots[k + 1].beat == _slots[k].beat + 1)
            _slots[k + 1].blocked = true;
    }

    // The accent a gap on slot k keeps from the obstacles: its own point's and, where the point
    // after it is a slot, that one's, since the gap's row blocks it.
    double GapCost(std::size_t k) const {
        double cost = _a.shape[_slots[k].beat].accent;
        if (k + 1 < _slots.size() && _slots[k + 1].beat == _slots[k].beat + 1)
            cost += _a.shape[_slots[k + 1].beat].accent;
        return cost;
    }

    // A gap at the end of every phrase: the player clears it into the next phrase. It opens on
    // the phrase's last grid slot (on a grid with points between beats, its last beat), or one
    // slot earlier when that keeps weaker beats from the obstacles: a gap on the last slot lands on
    // the next phrase's first beat, often the strongest of all.
    void PlaceGaps() {
        for (std::size_t k = 0; k + 1 < _slots.size(); ++k) {
            const std::size_t next = _slots[k + 1].beat;
            if (!_a.shape[next].phraseStart) continue;
            std::size_t at = k;
            if (!_a.beats[_slots[at].beat].isBeat && at > 0) --at;
            std::size_t earlier = at;
            while (earlier > 0 && !_a.beats[_slots[earlier - 1].beat].isBeat)
                --earlier;
            if (earlier > 0) --earlier;
            const bool earlierFits = earlier < at && _slots[earlier].section == _slots[at].section &&
                                     !_a.shape[_slots[at].beat].phraseStart && Fits(earlier, true);
            if (Fits(at, true) && !(earlierFits && GapCost(earlier) < GapCost(at) - 1e-9))
                Take(at, true);
            else if (earlierFits)
                Take(earlier, true);
        }
    }

    // Per phrase, as many obstacles as the density and the bars' energy ask for (the remainder
    // carried on), on the strongest slots of the phrase; then the stretches that are still too long
    // without an event get the strongest slot that fits in them. Accents first, coverage after, so
    // that a bar with nothing strong in it does not pull an obstacle onto a weak beat unless the
    // player would otherwise wait too long.
    void PlaceObstacles() {
        // The phrases and what each asks for; a song with long quiet passages asks more of its loud
        // ones, so that the whole song keeps the difficulty's least rate.
        std::vector<std::pair<std::size_t, std::size_t>> phrases;
        std::vector<double> wants;
        double total = 0.0;
        for (std::size_t k = 0; k < _slots.size();) {
            std::size_t end = k + 1;
            while (end < _slots.size() && !_a.shape[_slots[end].beat].phraseStart &&
                   _slots[end].section == _slots[k].section)
                ++end;
            phrases.emplace_back(k, end);
            wants.push_back(WantedIn(k, end));
            total += wants.back();
            k = end;
        }
        const double minutes = (_a.beats.back().time - _a.beats.front().time) / 60.0;
        const double scale = total > 0.0 ? std::max(1.0, _rules.leastPerMinute * minutes / total) : 1.0;
        double carry = 0.0;
        for (std::size_t p = 0; p < phrases.size(); ++p) {
            const auto [k, end] = phrases[p];
            if (wants[p] <= 0.0) {
                carry = 0.0;
                continue;
            }
            carry += wants[p] * scale;
            int taken = 0;
            for (std::size_t j = k; j < end; ++j)
                taken += _slots[j].taken;
            std::vector<std::size_t> order;
            for (std::size_t j = k; j < end; ++j)
                order.push_back(j);
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t x, std::size_t y) { return _slots[x].score > _slots[y].score; });
            const int count = static_cast<int>(std::floor(carry));
            // Hard keeps its full rate from the phrase itself (it presses nearly every beat it can).
            const double weak =
                _rules.accentsSetDensity
                    ? kWeakAccent *
                          MeanAccent(_slots[k].beat, end < _slots.size() ? _slots[end].beat : _a.beats.size())
                    : 0.0;
            for (std::size_t j : order) {
                if (taken >= count || _a.shape[_slots[j].beat].accent < weak) break;
                if (Fits(j, false)) {
                    Take(j, false);
                    ++taken;
                }
            }
            carry = std::max(-2.0, carry - taken);
        }
        Cover();
        TopUp(minutes);
    }

    // Where the phrases could not place what they asked for (spacing, runs, a gap in the way), the
    // song would fall under the difficulty's least rate: the strongest free slots of the whole
    // song that still fit make up the difference, louder ones first so that density still follows
    // the energy.
    double TopUpScore(std::size_t k) const { return _slots[k].score * _a.shape[_slots[k].beat].energy; }

    void TopUp(double minutes) {
        const auto target = static_cast<int>(std::ceil(_rules.leastPerMinute * minutes - 1e-9));
        int events = 0;
        for (const Slot& s : _slots)
            events += s.taken;
        if (events >= target) return;
        std::vector<std::size_t> order(_slots.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t x, std::size_t y) { return TopUpScore(x) > TopUpScore(y); });
        for (std::size_t j : order) {
            if (events >= target) break;
            if (Fits(j, false)) {
                Take(j, false);
                ++events;
            }
        }
    }

    // The mean accent of the beats [first, end), points between beats left out.
    double MeanAccent(std::size_t first, std::size_t end) const {
        double sum = 0.0;
        std::size_t count = 0;
        for (std::size_t i = first; i < end; ++i) {
            if (!_a.beats[i].isBeat) continue;
            sum += _a.shape[i].accent;
            ++count;
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    }

    // Events the slots [k, end) of one phrase ask for: each bar's beats times the density at its
    // energy, from the soft rate at the quiet threshold to the full rate in the loud parts, scaled
    // by the bar's accents.
    double WantedIn(std::size_t k, std::size_t end) const {
        double want = 0.0;
        for (std::size_t b = k; b < end;) {
            std::size_t e = b + 1;
            while (e < end && _a.shape[_slots[e].beat].barPosition != 0)
                ++e;
            bool playable = false;
            for (std::size_t j = b; j < e; ++j)
                playable = playable || Playable(j);
            if (playable) {
                const std::size_t first = _slots[b].beat;
                const std::size_t last = e < _slots.size() ? _slots[e].beat : _a.beats.size();
                double energy = 0.0;
                double accent = 0.0;
                for (std::size_t i = first; i < last; ++i) {
                    energy += _a.shape[i].energy;
                    accent += _a.shape[i].accent;
                }
                const auto beats = static_cast<double>(std::max<std::size_t>(1, last - first));
                energy /= beats;
                accent /= beats;
                const double share =
                    std::clamp((energy - kQuietEnergy) / (kLoudEnergy - kQuietEnergy), 0.0, 1.0);
                const double perMinute =
                    _rules.softPerMinute + (_rules.perMinute - _rules.softPerMinute) * share;
                want +=
                    perMinute * _period[_slots[k].section] / 60.0 * beats *
                    (_rules.accentsSetDensity ? std::clamp(accent, kLeastAccentDensity, kMostAccentDensity)
                                              : 1.0);
            }
            b = e;
        }
        return want;
    }

    // No stretch of more than the difficulty's longest empty beats (quiet beats end a stretch, points
    // between beats do not count) after the first event: a stretch that grows too long gets the strongest
    // fitting slot among its last beats, and the scan goes on from there.
    void Cover() {
        const std::size_t n = _a.beats.size();
        const auto limit = static_cast<std::size_t>(_rules.longestEmptyBeats);
        std::vector<std::ptrdiff_t> slotAt(n, -1);
        for (std::size_t j = 0; j < _slots.size(); ++j)
            slotAt[_slots[j].beat] = static_cast<std::ptrdiff_t>(j);
        auto taken = [&](std::size_t i) {
            return slotAt[i] >= 0 && _slots[static_cast<std::size_t>(slotAt[i])].taken;
        };
        std::size_t i = 0;
        while (i < n && !taken(i))
            ++i;
        std::size_t run = 0;
        for (; i < n; ++i) {
            run = taken(i) || _quiet[i] ? 0 : run + (_a.beats[i].isBeat ? 1 : 0);
            if (run <= limit) continue;
            std::optional<std::size_t> best;
            std::size_t from = i;  // the stretch's first point: `run` beats back
            for (std::size_t beats = 0; from > 0 && beats + 1 < run;) {
                --from;
                if (_a.beats[from].isBeat) ++beats;
            }
            for (std::size_t c = from; c <= i; ++c) {
                if (slotAt[c] < 0) continue;
                const auto j = static_cast<std::size_t>(slotAt[c]);
                if (Fits(j, false) && (!best || _slots[j].score > _slots[*best].score)) best = j;
            }
            if (!best) continue;  // nothing fits (spacing or a run's rest): the stretch stays
            Take(*best, false);
            i = _slots[*best].beat;
            run = 0;
        }
    }

    LevelTable Rows() {
        // The heading of each beat: its section's direction, swung a little with each phrase.
        const std::size_t n = _a.beats.size();
        _heading.assign(n, 0.0f);
        for (std::size_t s = 0; s < _a.sections.size(); ++s) {
            int phrase = 0;
            for (std::size_t i = _a.sections[s].firstBeat; i < SectionEnd(s); ++i) {
                if (_a.shape[i].phraseStart && i != _a.sections[s].firstBeat) ++phrase;
                _heading[i] =
                    s == 0 && i < _leadInEnd ? 0.0f : kSectionHeading[s % 3] + kPhraseTurn[phrase % 4];
            }
        }
        LevelTable table;
        for (const Slot& s : _slots) {
            if (!s.taken) continue;
            // An obstacle's row is its own point (beat number = index + 1); a gap's row is the point
            // after the gap. The row's heading applies from the point after the row's.
            const std::size_t point = s.gap ? s.beat + 1 : s.beat;
            const float angle = _heading[std::min(point + 1, n - 1)];
            table.emplace(
                static_cast<int32_t>(point + 1),
                EffectBeats::EffectBeatInfo(s.gap ? BT::Disconnect : BT::BannerStatic, angle, 1.0f));
        }
        return table;
    }

    const an::AnalysisResult& _a;
    ChartRules _rules;
    std::vector<bool> _quiet;
    std::vector<Slot> _slots;
    std::vector<int> _grid;
    std::vector<double> _period;  // median beat length of each section, seconds
    std::size_t _leadInEnd = 0;
    std::vector<float> _heading;
};

}  // namespace

an::AnalysisResult WithStructure(const an::AnalysisResult& analysis) {
    an::AnalysisResult r = analysis;
    const std::size_t n = r.beats.size();
    if (r.shape.size() != n) {
        r.shape.assign(n, an::BeatShape{});
        for (std::size_t i = 0; i < n; ++i) {
            r.shape[i].barPosition = static_cast<int>(i % 4);
            r.shape[i].phraseStart = i % 16 == 0;
        }
        r.sections.clear();
    }
    if (r.sections.empty() || r.sections.front().firstBeat != 0) {
        an::Section whole;
        whole.bpm = r.tempo;
        whole.beatsPerBar = 4;
        r.sections.insert(r.sections.begin(), whole);
    }
    return r;
}

std::vector<bool> QuietBeats(const an::AnalysisResult& shaped) {
    const std::size_t n = shaped.beats.size();
    std::vector<bool> quiet(n, false);
    if (shaped.shape.size() != n) return quiet;
    std::size_t a = 0;
    while (a < n) {
        std::size_t z = a + 1;
        while (z < n && shaped.shape[z].barPosition != 0)
            ++z;
        double energy = 0.0;
        double accent = 0.0;
        std::size_t count = 0;
        for (std::size_t i = a; i < z; ++i) {
            if (!shaped.beats[i].isBeat) continue;
            energy += shaped.shape[i].energy;
            accent += shaped.shape[i].accent;
            ++count;
        }
        const auto beats = static_cast<double>(std::max<std::size_t>(count, 1));
        const bool q = energy / beats < kQuietEnergy || accent / beats < kStillAccent;
        for (std::size_t i = a; i < z; ++i)
            quiet[i] = q;
        a = z;
    }
    return quiet;
}

an::AnalysisResult ChartGrid(const an::AnalysisResult& analysis, ChartDifficulty difficulty) {
    const an::AnalysisResult shaped = WithStructure(analysis);
    an::AnalysisResult grid = shaped;
    for (an::Beat& b : grid.beats)
        b.isBeat = true;
    const std::size_t n = shaped.beats.size();
    const double halfBeatsUpTo = RulesFor(difficulty).halfBeatsUpTo;
    if (halfBeatsUpTo <= 0.0 || n < 2) return grid;
    auto sectionEnd = [&](std::size_t s) {
        return s + 1 < shaped.sections.size() ? shaped.sections[s + 1].firstBeat : n;
    };
    std::vector<bool> finer(shaped.sections.size(), false);
    for (std::size_t s = 0; s < shaped.sections.size(); ++s) {
        const std::size_t first = shaped.sections[s].firstBeat;
        const std::size_t end = sectionEnd(s);
        const double period = MedianGap(shaped.beats, first, end);
        bool measured = true;
        for (std::size_t i = first; i < std::min(end, n - 1); ++i)
            measured = measured && shaped.shape[i].offbeat >= 0.0;
        finer[s] = measured && period > 0.0 && 60.0 / period <= halfBeatsUpTo;
    }
    if (std::find(finer.begin(), finer.end(), true) == finer.end()) return grid;
    grid.beats.clear();
    grid.shape.clear();
    grid.sections.clear();
    for (std::size_t s = 0; s < shaped.sections.size(); ++s) {
        an::Section section = shaped.sections[s];
        section.firstBeat = grid.beats.size();
        const int split = finer[s] ? 2 : 1;
        section.bpm *= split;
        section.beatsPerBar *= split;
        grid.sections.push_back(section);
        for (std::size_t i = shaped.sections[s].firstBeat; i < sectionEnd(s); ++i) {
            an::BeatShape on = shaped.shape[i];
            on.barPosition *= split;
            grid.beats.push_back({shaped.beats[i].time, true});
            grid.shape.push_back(on);
            if (split == 1 || i + 1 >= n) continue;
            an::BeatShape half;
            half.accent = shaped.shape[i].offbeat;
            half.energy = 0.5 * (shaped.shape[i].energy + shaped.shape[i + 1].energy);
            half.barPosition = on.barPosition + 1;
            grid.beats.push_back({0.5 * (shaped.beats[i].time + shaped.beats[i + 1].time), false});
            grid.shape.push_back(half);
        }
    }
    return grid;
}

LevelTable GenerateChart(const an::AnalysisResult& analysis, ChartDifficulty difficulty) {
    if (analysis.beats.size() < 4) return {};
    const an::AnalysisResult grid = ChartGrid(analysis, difficulty);
    return Builder(grid, difficulty).Build();
}

std::vector<ChartEvent> EventsOf(const LevelTable& table, std::size_t pointCount) {
    std::vector<ChartEvent> events;
    for (const auto& [key, info] : table) {
        const bool gap = info.bannerType == BT::Disconnect;
        const int32_t beat = gap ? key - 2 : key - 1;
        if (beat < 0 || key - 1 >= static_cast<int32_t>(pointCount)) continue;
        if (info.bannerType == BT::BannerMove) continue;
        events.push_back({beat, gap});
    }
    std::sort(events.begin(), events.end(),
              [](const ChartEvent& x, const ChartEvent& y) { return x.beat < y.beat; });
    return events;
}

}  // namespace game
