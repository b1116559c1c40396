/*
 * Checks settings and key bindings against the values the game accepts. BindingProblem judges one
 * key for one action, and Sanitised uses it on each binding in turn after checking volumes,
 * difficulty, language and countdown. Corrections come from a default-constructed GameSettings, so
 * the defaults are written only in the struct.
 */
#include "Library/GameSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "Engine/input/KeyNames.h"

namespace game {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The order decides who keeps a contested key in Sanitised: Hit first, then Dash, then Pause.
constexpr std::array<GameAction, 3> kActions = {GameAction::Hit, GameAction::Dash, GameAction::Pause};

const char* ActionName(GameAction a) {
    switch (a) {
        case GameAction::Hit:
            return "hit";
        case GameAction::Dash:
            return "dash";
        case GameAction::Pause:
            return "pause";
    }
    return "?";
}

}  // namespace

const std::string& GameSettings::KeyFor(GameAction action) const {
    switch (action) {
        case GameAction::Hit:
            return hitKey;
        case GameAction::Dash:
            return dashKey;
        case GameAction::Pause:
            break;
    }
    return pauseKey;
}

std::string& GameSettings::KeyFor(GameAction action) {
    // Casting const away is sound because this overload runs only on a non-const object.
    return const_cast<std::string&>(static_cast<const GameSettings&>(*this).KeyFor(action));
}

bool IsReservedKey(std::string_view key) {
    // Menus: Enter confirms, the arrows move, R retries from the panels.
    static constexpr std::array<std::string_view, 7> kReserved = {"return", "keypad enter", "up", "down",
                                                                  "left",   "right",        "r"};
    const std::string k = Lower(key);
    return std::find(kReserved.begin(), kReserved.end(), k) != kReserved.end();
}

std::string BindingProblem(const GameSettings& settings, GameAction action, std::string_view key) {
    const std::string k = Lower(key);
    if (!engine::IsKnownKeyName(k)) return "'" + k + "' is not a key";
    if (IsReservedKey(k)) return "'" + k + "' is kept for the menus";
    // The action's own key is skipped, so binding it again to the key it already has is no
    // conflict.
    for (GameAction other : kActions)
        if (other != action && Lower(settings.KeyFor(other)) == k)
            return "'" + k + "' is already bound to " + ActionName(other);
    return {};
}

GameSettings Sanitised(GameSettings s, std::vector<std::string>* notes) {
    const GameSettings d;
    auto note = [&](const std::string& line) {
        if (notes) notes->push_back(line);
    };
    auto volume = [&](float& v, float def, const char* name) {
        // NaN would pass both range comparisons, hence the separate finite test.
        if (!std::isfinite(v) || v < 0 || v > 1) {
            note(std::string(name) + " out of range; " + std::to_string(def) + " is used");
            v = def;
        }
    };
    volume(s.musicVolume, d.musicVolume, "musicVolume");
    volume(s.effectsVolume, d.effectsVolume, "effectsVolume");
    if (s.defaultDifficulty != "Easy" && s.defaultDifficulty != "Normal" && s.defaultDifficulty != "Hard") {
        note("defaultDifficulty '" + s.defaultDifficulty + "' unknown; Normal is used");
        s.defaultDifficulty = d.defaultDifficulty;
    }
    if (s.language != "zh" && s.language != "en") {
        note("language '" + s.language + "' unknown; zh is used");
        s.language = d.language;
    }
    if (s.resumeCountdown < 0 || s.resumeCountdown > 2) {
        note("resumeCountdown out of range; 0 is used");
        s.resumeCountdown = d.resumeCountdown;
    }
    // Each binding is checked against those before it; a bad or clashing one takes its default.
    GameSettings earlier;
    // Blanked so that a default not yet reached does not count as taken. Otherwise a custom hit
    // key "k" would be refused because of the default dash key.
    for (GameAction a : kActions)
        earlier.KeyFor(a).clear();
    for (GameAction a : kActions) {
        std::string& key = s.KeyFor(a);
        // The lower-case form is stored back, which lets the final clash test compare the strings
        // directly.
        key = Lower(key);
        if (std::string why = BindingProblem(earlier, a, key); !why.empty()) {
            note(std::string(ActionName(a)) + " key: " + why + "; '" + d.KeyFor(a) + "' is used");
            // The default is not itself checked against the earlier keys; the test after the loop
            // catches that.
            key = d.KeyFor(a);
        }
        earlier.KeyFor(a) = key;
    }
    // A default that collides with an earlier custom key: reset all three.
    if (s.hitKey == s.dashKey || s.hitKey == s.pauseKey || s.dashKey == s.pauseKey) {
        // Example: hit and dash are both "k". Hit keeps it, dash is refused and takes its default,
        // which is "k" again, so all three return to space, k and escape.
        note("key bindings clash; the default keys are used");
        s.hitKey = d.hitKey;
        s.dashKey = d.dashKey;
        s.pauseKey = d.pauseKey;
    }
    return s;
}

}  // namespace game
