// The window's additions that need no display: where the first window goes, game controller
// buttons and triggers as keys, focus and dropped files.
#include <gtest/gtest.h>

#include <SDL.h>

#include "Engine/platform/sdl/SdlEvents.h"
#include "Engine/platform/sdl/WindowFit.h"

namespace engine {
namespace {

// The pointer mapping gets the same 540 × 960 size twice. Translate needs one on each call, though
// none of the events made here carries a pointer position.
const PointerSpace kSpace{540, 960, 540, 960};

TEST(WindowFit, PortraitWithinNinetyPercentOfTheUsableHeightAndCentred) {
    struct Case {
        WindowRect usable, want;
    };
    // Expected values round down. For the laptop: 736 * 9 / 10 = 662 high, 662 * 9 / 16 = 372
    // wide, x = (1366 - 372) / 2 = 497, y = 32 + (736 - 662) / 2 = 69. In the narrow case the
    // width gives 600 * 9 / 10 = 540, and the height follows as 960.
    const Case cases[] = {
        // A 1366 × 768 laptop with a 32-point panel on top: 662 high, 372 wide.
        {{0, 32, 1366, 736}, {497, 69, 372, 662}},
        {{0, 0, 1920, 1080}, {687, 54, 546, 972}},
        // A second display to the right keeps its own origin.
        {{1920, 0, 2560, 1440}, {1920 + 915, 72, 729, 1296}},
        // A narrow portrait display: the width is what limits.
        {{0, 0, 600, 2000}, {30, 520, 540, 960}},
    };
    for (const Case& c : cases) {
        const WindowRect got = FitPortraitWindow(c.usable);
        EXPECT_EQ(got, c.want) << got.x << "," << got.y << " " << got.width << "x" << got.height;
        EXPECT_LE(got.height, c.usable.height * 9 / 10);
        EXPECT_LE(got.width, c.usable.width * 9 / 10);
    }
}

// SDL_Event is a union, so it is zeroed first and then only the type and the button are set.
SDL_Event PadButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

SDL_Event Trigger(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST(SdlEvents, GamepadButtonsAreKeysAndTheDpadMovesLikeTheArrows) {
    SdlEvents events;
    InputState in;
    // One frame serves all the buttons: each has its own key name, so an earlier press or release
    // can't satisfy a later check.
    in.BeginFrame();
    const std::pair<Uint8, const char*> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "gamepad a"},         {SDL_CONTROLLER_BUTTON_B, "gamepad b"},
        {SDL_CONTROLLER_BUTTON_START, "gamepad start"}, {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"}};
    for (auto [button, name] : buttons) {
        events.Translate(PadButton(SDL_CONTROLLERBUTTONDOWN, button), in, kSpace);
        EXPECT_TRUE(in.GetKeyDown(name)) << name;
        events.Translate(PadButton(SDL_CONTROLLERBUTTONUP, button), in, kSpace);
        EXPECT_TRUE(in.GetKeyUp(name)) << name;
    }
    // A button without a key name gives nullptr, so a caller has to test the result before using
    // it as a string.
    EXPECT_EQ(GamepadButtonName(SDL_CONTROLLER_BUTTON_LEFTSTICK), nullptr);
}

TEST(SdlEvents, TriggersPressPastHalfAndReleaseBelowAThird) {
    SdlEvents events;
    InputState in;
    in.BeginFrame();
    // 12000 of 32767 is about 0.37, between the two thresholds: too little to press a released
    // trigger, but enough to keep a pressed one held further down.
    events.Translate(Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000), in, kSpace);
    EXPECT_FALSE(in.GetKey("gamepad right trigger"));
    events.Translate(Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000), in, kSpace);
    EXPECT_TRUE(in.GetKeyDown("gamepad right trigger"));
    // The new frame clears the press edge, so GetKeyDown would turn true again only if 12000
    // counted as a fresh press.
    in.BeginFrame();
    events.Translate(Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000), in, kSpace);  // still held
    EXPECT_TRUE(in.GetKey("gamepad right trigger"));
    EXPECT_FALSE(in.GetKeyDown("gamepad right trigger"));
    events.Translate(Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 3000), in, kSpace);
    EXPECT_TRUE(in.GetKeyUp("gamepad right trigger"));
    events.Translate(Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), in, kSpace);
    EXPECT_TRUE(in.GetKeyDown("gamepad left trigger"));
    events.Translate(Trigger(SDL_CONTROLLER_AXIS_LEFTX, 32767), in, kSpace);  // sticks are not keys
    EXPECT_FALSE(in.GetKey("gamepad right trigger"));
}

TEST(SdlEvents, FocusLossAndDroppedFilesReachTheInputForOneFrame) {
    SdlEvents events;
    InputState in;
    in.BeginFrame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    events.Translate(e, in, kSpace);
    EXPECT_TRUE(in.focusLost());
    EXPECT_FALSE(in.hasFocus());
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // The path has to come from SDL's allocator, because the translation frees it; a string
    // literal here could not be freed. After the call drop.drop.file dangles, so the check below
    // compares with the text itself.
    drop.drop.file = SDL_strdup("/music/dropped song.ogg");  // freed by the translation, as SDL asks
    events.Translate(drop, in, kSpace);
    ASSERT_EQ(in.droppedFiles().size(), 1u);
    EXPECT_EQ(in.droppedFiles()[0], "/music/dropped song.ogg");
    in.BeginFrame();
    EXPECT_FALSE(in.focusLost());
    EXPECT_TRUE(in.droppedFiles().empty());
    // The event is reused: its type is still SDL_WINDOWEVENT, and only the window event inside it
    // changes.
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    events.Translate(e, in, kSpace);
    EXPECT_TRUE(in.hasFocus());
    EXPECT_FALSE(in.focusLost());
}

}  // namespace
}  // namespace engine
