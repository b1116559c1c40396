#pragma once
// The two timing settings that the judge reads from the preference store under its own keys:
// "judgeMode" ("classic" or "precise") and "audioOffsetMs" (-300 to 300).
#include <cstdint>
#include <string>

namespace game::TimingPrefs {

std::string JudgeMode();  // "classic" unless "precise" is stored
void SetJudgeMode(const std::string& mode);
int32_t AudioOffsetMs();  // clamped to -300..300
void SetAudioOffsetMs(int32_t ms);

}  // namespace game::TimingPrefs
