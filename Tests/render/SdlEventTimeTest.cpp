// Event stamps of SDL's millisecond tick counter put onto the input clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include "Engine/platform/sdl/SdlEvents.h"

namespace engine {
namespace {

// An age of exactly 1000 ms is still mapped back, 1234.5 - 1.0 = 1233.5, while 1001 ms falls back
// to the poll's own time, so these two stamps pin the limit.
TEST(SdlEventTime, StampsMapBackFromThePollAndStayInBounds) {
    const EventClock clock{50'000, 1234.5};
    EXPECT_DOUBLE_EQ(clock.At(50'000), 1234.5);
    EXPECT_NEAR(clock.At(49'988), 1234.488, 1e-9);
    EXPECT_NEAR(clock.At(49'000), 1233.5, 1e-9);
    EXPECT_DOUBLE_EQ(clock.At(48'999), 1234.5) << "older than a second: taken as now";
    EXPECT_DOUBLE_EQ(clock.At(50'003), 1234.5) << "a stamp after the poll is not the future";
    // The tick counter's low 32 bits wrap; the age across the wrap is still right.
    const EventClock wrapped{(uint64_t{1} << 32) + 5, 10.0};
    // The stamp is 2^32 - 5 and the poll's low 32 bits are 5, so subtraction modulo 2^32 gives an
    // age of 10 ms.
    EXPECT_NEAR(wrapped.At(0xFFFFFFFFu - 4), 10.0 - 0.010, 1e-9);
}

// The frame opens at tick 10'000, time 100.0, and each event is stamped a few ticks earlier: 9'990
// is 10 ms before the poll, hence 99.990. Mouse, finger and key presses all go into one list in
// order of translation.
TEST(SdlEventTime, TranslatedPressesCarryTheirEventMoment) {
    SdlEvents events;
    InputState in;
    const EventClock clock{10'000, 100.0};
    in.BeginFrame(clock.now);
    const PointerSpace space{540, 960, 540, 960};
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.timestamp = 9'990;
    events.Translate(down, in, space, clock);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 4;
    finger.tfinger.timestamp = 9'995;
    events.Translate(finger, in, space, clock);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_j;
    key.key.timestamp = 9'997;
    events.Translate(key, in, space, clock);
    ASSERT_EQ(in.presses().size(), 3u);
    EXPECT_NEAR(in.presses()[0].time, 99.990, 1e-9);
    EXPECT_NEAR(in.presses()[1].time, 99.995, 1e-9);
    EXPECT_NEAR(in.KeyDownTime("j"), 99.997, 1e-9);
}

}  // namespace
}  // namespace engine
