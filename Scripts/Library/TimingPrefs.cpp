/*
 * Applies the same limits when reading and when writing, so an odd stored value is corrected on
 * the way out too; each setter saves at once.
 */
#include "Library/TimingPrefs.h"

#include <algorithm>

#include "Engine/persist/PlayerPrefs.h"

namespace game::TimingPrefs {

std::string JudgeMode() {
    return engine::PlayerPrefs::GetString("judgeMode", "classic") == "precise" ? "precise" : "classic";
}

void SetJudgeMode(const std::string& mode) {
    engine::PlayerPrefs::SetString("judgeMode", mode == "precise" ? "precise" : "classic");
    engine::PlayerPrefs::Save();
}

int32_t AudioOffsetMs() {
    // A stored 450 reads as 300, and a missing value as 0.
    return std::clamp(engine::PlayerPrefs::GetInt("audioOffsetMs", 0), -300, 300);
}

void SetAudioOffsetMs(int32_t ms) {
    engine::PlayerPrefs::SetInt("audioOffsetMs", std::clamp(ms, -300, 300));
    engine::PlayerPrefs::Save();
}

}  // namespace game::TimingPrefs
