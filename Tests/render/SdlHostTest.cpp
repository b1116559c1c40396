// Parts of the SDL backend that need no display: event translation, frame pacing, the data folder.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "Engine/platform/sdl/SdlEvents.h"
#include "Engine/platform/sdl/SdlFramePacer.h"
#include "Engine/platform/sdl/SdlHost.h"

namespace engine {
namespace {

// A 540 × 960 point window drawn at twice the pixels, as on a high-DPI screen.
const PointerSpace kRetina{540, 960, 1080, 1920};

// With `which` left at 0 the event counts as a real mouse; passing SDL_TOUCH_MOUSEID makes it
// SDL's mouse copy of a touch.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives touch positions as fractions of the window, 0 to 1 with y downwards, not in points as
// for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Each point covers 2 × 2 pixels here, and its centre is used: x = (10 + 0.5) × 2 = 21, and y is
// flipped, 1920 - (0 + 0.5) × 2 = 1919.
TEST(SdlEvents, MouseInPixelsFromTheBottomLeft) {
    SdlEvents events;
    InputState in;
    in.BeginFrame();
    events.Translate(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0), in, kRetina);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), Vector2(21, 1919)) << "the middle of the point, in pixels";

    // SDL numbers the middle button 2 and the right one 3, whereas the input state has right as 1
    // and middle as 2, so the two must be swapped over, not just shifted by one.
    events.Translate(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 539, 959), in, kRetina);
    events.Translate(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0), in, kRetina);
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_TRUE(in.GetMouseButtonDown(2));

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 270;
    move.motion.y = 480;
    // (270 + 0.5) × 2 = 541 and 1920 - (480 + 0.5) × 2 = 959: motion uses the same centring and
    // flip as presses.
    events.Translate(move, in, kRetina);
    EXPECT_EQ(in.mousePosition(), Vector2(541, 959));

    events.Translate(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5), in, kRetina);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(SdlEvents, FirstFingerIsPointerZeroAndMouseCopiesOfTouchesAreIgnored) {
    SdlEvents events;
    InputState in;
    in.BeginFrame();
    // Fractions scale straight to pixels with no half-point shift: 0.25 × 1080 = 270 and 1920 -
    // 0.25 × 1920 = 1440.
    events.Translate(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), in, kRetina);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), Vector2(270, 1440));

    events.Translate(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), in, kRetina);  // a second finger
    events.Translate(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f), in, kRetina);
    // Taken as a real mouse press, this copy would move the pointer to (1001, 119).
    events.Translate(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 900, SDL_TOUCH_MOUSEID), in, kRetina);
    EXPECT_EQ(in.mousePosition(), Vector2(270, 1440)) << "only the first finger points";

    events.Translate(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), in, kRetina);
    EXPECT_EQ(in.mousePosition(), Vector2(540, 960));
    events.Translate(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f), in, kRetina);
    EXPECT_TRUE(in.GetMouseButton(0)) << "lifting the second finger releases nothing";
    events.Translate(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), in, kRetina);
    EXPECT_TRUE(in.GetMouseButtonUp(0));

    // Finger 8 was ignored while 7 was down; pressed afresh it takes over the pointer. y = 1 is
    // the window's bottom edge, so it lands on 0.
    events.Translate(Finger(SDL_FINGERDOWN, 8, 0, 1), in, kRetina);
    EXPECT_EQ(in.mousePosition(), Vector2(0, 0)) << "after the first lifts, the next finger points";
}

TEST(SdlEvents, KeysByLowerCaseNameAndText) {
    SdlEvents events;
    InputState in;
    in.BeginFrame();
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_ESCAPE, "escape"}, {SDLK_SPACE, "space"},       {SDLK_RETURN, "return"},
        {SDLK_a, "a"},           {SDLK_LSHIFT, "left shift"}, {SDLK_BACKSPACE, "backspace"}};
    for (auto [sym, name] : keys) {
        events.Translate(Key(SDL_KEYDOWN, sym), in, kRetina);
        EXPECT_TRUE(in.GetKeyDown(name)) << name;
    }
    // A new frame clears the press edges from the loop above; without it the escape press made
    // there would still show and the repeat check would fail.
    in.BeginFrame();
    events.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE, true), in, kRetina);
    EXPECT_FALSE(in.GetKeyDown("escape")) << "auto-repeat is not a new press";
    events.Translate(Key(SDL_KEYUP, SDLK_ESCAPE), in, kRetina);
    EXPECT_TRUE(in.GetKeyUp("escape"));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is UTF-8, three bytes for each of these characters, and must come through whole.
    SDL_strlcpy(text.text.text, "分数", sizeof(text.text.text));
    events.Translate(text, in, kRetina);
    EXPECT_EQ(in.textInput(), "分数");
}

// One event is reused: the type picks the branch, and for window events the sub-type decides
// between quitting and resizing.
TEST(SdlEvents, WindowEvents) {
    SdlEvents events;
    InputState in;
    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_EQ(events.Translate(e, in, kRetina), SdlEvents::Result::Quit);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(events.Translate(e, in, kRetina), SdlEvents::Result::Quit);
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_EQ(events.Translate(e, in, kRetina), SdlEvents::Result::Resized);
}

// The pacer keeps state, so the order of these calls matters: each deadline builds on the one
// before. With a 0.02 s frame, a call at 0.045 still gets 0.06 and waits 15 ms, where counting
// from the call would give 0.065 and let the beat drift.
TEST(SdlFramePacer, KeepsACadenceAndDropsItWhenFarBehind) {
    SdlFramePacer p;
    const double f = 1.0 / 50;
    EXPECT_DOUBLE_EQ(p.NextDeadline(2.0, 0), 2.0) << "no target rate: no wait";
    EXPECT_DOUBLE_EQ(p.NextDeadline(0.0, 50), f);
    EXPECT_DOUBLE_EQ(p.NextDeadline(f, 50), 2 * f);
    EXPECT_DOUBLE_EQ(p.NextDeadline(2 * f + 0.005, 50), 3 * f) << "a late frame keeps the beat, waiting less";
    EXPECT_DOUBLE_EQ(p.NextDeadline(3 * f + 0.5 * f, 50), 4 * f);
    EXPECT_DOUBLE_EQ(p.NextDeadline(1.0, 50), 1.0) << "far behind: start again now, no catching up";
    EXPECT_DOUBLE_EQ(p.NextDeadline(1.0, 50), 1.0 + f);
    // Counted from the call, 1.1 + 1/25 = 1.14, rather than from the old deadline of 1.02.
    EXPECT_DOUBLE_EQ(p.NextDeadline(1.1, 25), 1.1 + 0.04) << "a new rate starts its own cadence";
}

// The path is asked for without opening a window, and the folder must exist by the time it is
// returned, since callers may write there directly.
TEST(SdlHostData, PersistentDataPathIsAnExistingFolderWithoutTrailingSlash) {
    SdlHost host("TamsineTests", "RenderTests");
    std::string path = host.PersistentDataPath();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_NE(path.find("RenderTests"), std::string::npos);
    std::error_code ec;
    // The folder goes before its parent because remove only deletes empty directories; one that
    // still holds something stays, and the error code keeps that from throwing. Taking the parent
    // relies on there being no trailing slash: with one, parent_path would give the same folder
    // again.
    std::filesystem::remove(path, ec);
    std::filesystem::remove(std::filesystem::path(path).parent_path(), ec);
}

}  // namespace
}  // namespace engine
