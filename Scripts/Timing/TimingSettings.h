#pragma once
// The player's timing settings in the preference store: the judge mode under "judgeMode"
// ("classic" or "precise") and the audio offset under "audioOffsetMs" (an integer from -300 to
// 300). A damaged value reads as the nearest good one, with one error line.
#include <cstdint>
#include <optional>
#include <string_view>

#include "Timing/Judge.h"

namespace game {

inline constexpr std::string_view kJudgeModeKey = "judgeMode";
inline constexpr std::string_view kAudioOffsetKey = "audioOffsetMs";

// "classic" / "precise".
std::string_view JudgeModeName(JudgeMode mode);
// The mode a name stands for; nullopt for anything else.
std::optional<JudgeMode> ParseJudgeMode(std::string_view name);

// Classic when nothing is stored.
JudgeMode LoadJudgeMode();
// Stores the mode and writes the store to disk; false when that write failed.
bool SaveJudgeMode(JudgeMode mode);

// 0 when nothing is stored; a stored value out of range is clamped into it.
int32_t LoadAudioOffsetMs();
// Stores the offset, clamped into range, and writes the store; false when the write failed.
bool SaveAudioOffsetMs(int32_t offsetMs);

}  // namespace game
