#pragma once
// The player's settings, kept in the preference store through the preference persistence
// service under the key name "Settings". Values read back are checked: out of range, unknown
// or conflicting ones fall back to their defaults with one warning line each.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/core/Reflection.h"

namespace game {

enum class GameAction { Hit, Dash, Pause };

struct GameSettings {
    float musicVolume = 1.0f;                  // 0 to 1
    float effectsVolume = 1.0f;                // 0 to 1
    std::string defaultDifficulty = "Normal";  // "Easy", "Normal", "Hard"
    std::string hitKey = "space";
    std::string dashKey = "k";
    std::string pauseKey = "escape";
    std::string language = "zh";  // "zh" or "en"
    bool reducedMotion = false;   // no shake, flash or flower rain
    bool fullScreen = false;
    // 3-2-1 before play resumes after a pause: 0 follows the judgement mode (on in Precise),
    // 1 always, 2 never.
    int32_t resumeCountdown = 0;
    // Written last by a save: a store without it has never held a whole set of settings.
    int32_t savedVersion = 0;

    static constexpr std::string_view kTypeName = "GameSettings";
    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{Field("musicVolume", &GameSettings::musicVolume),
                          Field("effectsVolume", &GameSettings::effectsVolume),
                          Field("defaultDifficulty", &GameSettings::defaultDifficulty),
                          Field("hitKey", &GameSettings::hitKey),
                          Field("dashKey", &GameSettings::dashKey),
                          Field("pauseKey", &GameSettings::pauseKey),
                          Field("language", &GameSettings::language),
                          Field("reducedMotion", &GameSettings::reducedMotion),
                          Field("fullScreen", &GameSettings::fullScreen),
                          Field("resumeCountdown", &GameSettings::resumeCountdown),
                          Field("savedVersion", &GameSettings::savedVersion)};
    }
    bool operator==(const GameSettings&) const = default;

    const std::string& KeyFor(GameAction action) const;
    std::string& KeyFor(GameAction action);
};

// Keys that the menus use and that no game action may take.
bool IsReservedKey(std::string_view key);

// Why `key` cannot be bound to `action` in `settings` (unknown, reserved, or taken by another
// action); empty when it can.
std::string BindingProblem(const GameSettings& settings, GameAction action, std::string_view key);

// Puts every value that is out of range, unknown or in conflict back to its default; each
// correction is described in `notes` (one line each).
GameSettings Sanitised(GameSettings settings, std::vector<std::string>* notes = nullptr);

}  // namespace game
