/*
 * Reads and writes the judge mode and the audio offset in the preference store. Each load checks
 * for the key first, so an absent setting gives its default silently while an unusable one is
 * logged. The loads leave the stored value as it is; only the save functions write, and they pass
 * on the result of the store's Save.
 */
#include "Timing/TimingSettings.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Engine/persist/PlayerPrefs.h"
#include "ProjectBase/EngineApi.h"
#include "Timing/Calibration.h"

namespace game {

namespace {
// The two strings are built once, on first use, and returned by reference. Any key other than the
// judge mode's gets the offset key, so a third setting needs its own case here.
const std::string& Key(std::string_view k) {
    static const std::string judge(kJudgeModeKey), offset(kAudioOffsetKey);
    return k == kJudgeModeKey ? judge : offset;
}
}  // namespace

std::string_view JudgeModeName(JudgeMode mode) {
    return mode == JudgeMode::Precise ? "precise" : "classic";
}

std::optional<JudgeMode> ParseJudgeMode(std::string_view name) {
    if (name == "classic") return JudgeMode::Classic;
    if (name == "precise") return JudgeMode::Precise;
    return std::nullopt;
}

JudgeMode LoadJudgeMode() {
    const std::string& key = Key(kJudgeModeKey);
    if (!PlayerPrefs::HasKey(key)) return JudgeMode::Classic;
    const std::string stored = PlayerPrefs::GetString(key);
    // Names must match exactly, including case: "Precise" falls through to the error and Classic.
    if (auto mode = ParseJudgeMode(stored)) return *mode;
    Debug::LogError("Timing settings: \"" + key + "\" holds '" + stored +
                    "', not classic or precise; using classic");
    return JudgeMode::Classic;
}

bool SaveJudgeMode(JudgeMode mode) {
    PlayerPrefs::SetString(Key(kJudgeModeKey), std::string(JudgeModeName(mode)));
    return PlayerPrefs::Save();
}

int32_t LoadAudioOffsetMs() {
    const std::string& key = Key(kAudioOffsetKey);
    if (!PlayerPrefs::HasKey(key)) return 0;
    // A value of another kind reads as the sentinel: the store holds one kind per key.
    constexpr int32_t kNotAnInt = std::numeric_limits<int32_t>::min();
    const int32_t stored = PlayerPrefs::GetInt(key, kNotAnInt);
    // A stored number equal to the sentinel would also end here and read as 0.
    if (stored == kNotAnInt) {
        Debug::LogError("Timing settings: \"" + key + "\" is not a whole number; using 0 ms");
        return 0;
    }
    // For example, a stored 450 is used as 300 and logged, and the store keeps 450 until the next
    // save.
    const int32_t kept = std::clamp(stored, kMinOffsetMs, kMaxOffsetMs);
    if (kept != stored)
        Debug::LogError("Timing settings: \"" + key + "\" = " + std::to_string(stored) +
                        " ms is outside -300..300; using " + std::to_string(kept) + " ms");
    return kept;
}

bool SaveAudioOffsetMs(int32_t offsetMs) {
    // Clamping on the way in keeps a saved offset from raising the range error at the next load.
    PlayerPrefs::SetInt(Key(kAudioOffsetKey), std::clamp(offsetMs, kMinOffsetMs, kMaxOffsetMs));
    return PlayerPrefs::Save();
}

}  // namespace game
