/*
 * Gathers event names and unlock kinds as compile-time constants, read through the class itself.
 */
#pragma once
// Names and values shared by the game.

namespace game {

class Constants {
public:
    static constexpr const char* USER_INFO_URL = "eg";
    static constexpr const char* UPDATE_SCORE = "UpdateScore";
    static constexpr const char* GAMEWIN = "GameWinEvent";

    class Event {
    public:
        static constexpr const char* ORIENTATION_CHANGE = "OrientationChange";
        static constexpr const char* SCREEN_SAFE_AREA_CHANGE = "ScreenSafeAreaChange";
    };

    // The numbers are written out, so reordering the names does not change their values.
    enum class EVENT_UNLOCK { DAILY_CHALLENGE = 0, JOURNEY = 1, DAILY_QUEST = 2, MASTER_LEVEL = 3, None = 4 };

    // No object can be made.
    Constants() = delete;
};

}  // namespace game
