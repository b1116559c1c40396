/*
 * Records a Missed judgement for a target in the shared tally, which also ends the combo.
 */
#include "Timing/Judge.h"

namespace game {

void Judge::RecordMiss(const TimingTarget& target) {
    Judgement j;
    j.kind = Judgement::Kind::Missed;
    j.target = target;
    _stats.Record(j);
}

}  // namespace game
