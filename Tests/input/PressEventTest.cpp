// Presses as events with their moments: every finger and button, no repeat while held, and the
// headless host's scripted presses stamped with their scheduled time.
#include <gtest/gtest.h>

#include "Engine/input/Input.h"
#include "Engine/platform/headless/HeadlessHost.h"

namespace engine {
namespace {

using Source = PressEvent::Source;

TEST(PressEvents, EveryFingerPressesOnceAndTheFirstOneAlsoPoints) {
    InputState in;
    in.BeginFrame(10.0);
    in.OnFinger(7, true, {100, 100}, 9.990);
    in.OnFinger(8, true, {900, 100}, 9.995);  // the second thumb, same frame
    in.OnFinger(7, true, {100, 100}, 9.996);  // a repeated down of a held finger is no press
    ASSERT_EQ(in.presses().size(), 2u);
    EXPECT_EQ(in.presses()[0].id, 7);
    EXPECT_EQ(in.presses()[0].source, Source::Finger);
    EXPECT_DOUBLE_EQ(in.presses()[0].time, 9.990);
    EXPECT_EQ(in.presses()[1].position, Vector2(900, 100));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), Vector2(100, 100)) << "only the first finger points";

    // Held over the next frame: no new press. The second lifts, then presses again.
    in.BeginFrame(10.016);
    in.OnFinger(8, false, {900, 100});
    EXPECT_TRUE(in.GetMouseButton(0));
    in.OnFinger(8, true, {900, 120});
    ASSERT_EQ(in.presses().size(), 1u);
    EXPECT_DOUBLE_EQ(in.presses()[0].time, 10.016) << "no stamp of its own: the poll's moment";
    in.OnFinger(7, false, {100, 100});
    EXPECT_TRUE(in.GetMouseButtonUp(0));
}

TEST(PressEvents, MouseButtonsAndKeysArePressesWithTheirTimes) {
    InputState in;
    in.BeginFrame(5.0);
    in.OnPointerButton(0, true, {1, 2}, 4.99);
    in.OnPointerButton(0, true, {1, 2}, 4.995);  // still held: not again
    in.OnPointerButton(1, true, {1, 2}, 4.996);
    in.OnKey("Space", true, 4.997);
    in.OnKey("space", true, 4.998);  // held
    ASSERT_EQ(in.presses().size(), 3u);
    EXPECT_EQ(in.presses()[1].id, 1);
    EXPECT_EQ(in.presses()[2].key, "space");
    EXPECT_DOUBLE_EQ(in.KeyDownTime("SPACE"), 4.997);
    EXPECT_TRUE(std::isnan(in.KeyDownTime("j")));
    in.BeginFrame(5.016);
    EXPECT_TRUE(in.presses().empty());
    EXPECT_TRUE(std::isnan(in.KeyDownTime("space")));
}

TEST(PressEvents, ScriptedPressesCarryTheirScheduledMomentAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        World world;
        WorldScope scope(world);
        HeadlessHost host(world, HeadlessOptions{1.0 / fps});
        host.SchedulePointer(1.2345, 0, true, {50, 50});
        host.ScheduleKey(1.2346, "j", true);
        host.ScheduleFinger(1.2347, 3, true, {60, 60});
        std::vector<PressEvent> seen;
        double pollTime = 0;
        host.RunUntil(
            [&] {
                const InputState& in = world.Get<InputState>();
                if (!in.presses().empty()) {
                    seen = in.presses();
                    pollTime = in.frameTime();
                }
                return !seen.empty();
            },
            3.0);
        ASSERT_EQ(seen.size(), 3u) << fps;
        EXPECT_DOUBLE_EQ(seen[0].time, 1.2345) << fps;
        EXPECT_DOUBLE_EQ(seen[1].time, 1.2346) << fps;
        EXPECT_DOUBLE_EQ(seen[2].time, 1.2347) << fps;
        // Delivered at the first frame after the moment, and never from the future.
        EXPECT_GE(pollTime, 1.2347);
        EXPECT_LT(pollTime - 1.2345, 1.0 / fps + 1e-9);
        EXPECT_DOUBLE_EQ(world.Get<InputState>().Now(), host.now());
    }
}

}  // namespace
}  // namespace engine
