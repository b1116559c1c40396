#pragma once
// Judges the hit and dash presses of a run. Two rule sets stand behind this interface: Classic,
// the game's original rules (a hit counts anywhere on the way to a bug, and the judgement is the
// path generator's own), and Precise, which grades every press by its distance in time to the
// nearest target. Both keep the same tally, so the HUD and the summary show timing in either.
#include <vector>

#include "Timing/TimingStats.h"

namespace game {

enum class JudgeMode : uint8_t { Classic, Precise };

// A press at `time`: seconds of music time as the player heard it, after the player's offset.
struct Press {
    PressKind kind = PressKind::Hit;
    double time = 0;
};

class Judge {
public:
    virtual ~Judge() = default;
    virtual JudgeMode mode() const = 0;
    // Judges one press; the result is tallied.
    virtual Judgement OnPress(const Press& press) = 0;
    // Appends (and tallies) a Missed judgement for every target whose window has closed by
    // `now` without a press. Classic rules count their misses elsewhere: nothing here.
    virtual void Expire(double now, std::vector<Judgement>& missed) = 0;

    // A miss counted by the rules outside the judge (Classic: a bug reached un-hit).
    void RecordMiss(const TimingTarget& target);
    const TimingStats& stats() const { return _stats; }

protected:
    Judgement Tally(const Judgement& j) {
        _stats.Record(j);
        return j;
    }

private:
    TimingStats _stats;
};

}  // namespace game
