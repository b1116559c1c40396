/*
 * Checks which events InputManager raises for mouse buttons and the escape key, and in which
 * frame. The fixture subscribes a log to four event names; a test sets input on the world, calls
 * Frame() to advance one step, and compares the logged lines. Events come only after
 * SwitchInputCheck(true).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectBase/Events/EventsManager.h"
#include "ProjectBase/Input/InputManager.h"
#include "Tests/testkit/TestWorld.h"

namespace game {
namespace {

using engine::test::TestWorld;

// Records every input event as "frame:Name(arg)".
struct EventLog {
    std::vector<std::string> lines;
    int frame = 0;
    void Listen(const std::string& name) {
        // The callback holds this, so the log must neither move nor die while registered; name is
        // captured by copy because the reference may not outlast the call.
        EventsManager::Instance().AddEventsListener<int>(
            name, Callback<int>([this, name](int arg) {
                lines.push_back(std::to_string(frame) + ":" + name + "(" + std::to_string(arg) + ")");
            }));
    }
};

struct InputFixture : ::testing::Test {
    TestWorld w;
    EventLog log;
    InputManager& input = InputManager::Instance();
    Vector2 at{100, 200};

    InputFixture() {
        for (const char* name : {"MouseDown", "MouseUp", "MousePress", "OnEscapeDown"})
            log.Listen(name);
    }
    void Frame() {
        // Counting before the step makes the first step's events carry frame 1.
        ++log.frame;
        w.Step();
    }
    using Lines = std::vector<std::string>;
};

TEST_F(InputFixture, SilentUntilSwitchedOnThoughThePollRuns) {
    w.Press(at, 0);
    w.Key("escape", true);
    Frame();
    Frame();
    w.Release(at, 0);
    Frame();
    EXPECT_TRUE(log.lines.empty());

    input.SwitchInputCheck(true);
    w.Press(at, 1);
    Frame();
    // Three silent frames came first, hence 4. Escape has been held since frame 1 but raises
    // nothing now: OnEscapeDown marks the moment of pressing, not the holding.
    EXPECT_EQ(log.lines, (Lines{"4:MouseDown(1)", "4:MousePress(1)"}));
}

TEST_F(InputFixture, ButtonHeldThreeFramesThenReleased) {
    input.SwitchInputCheck(true);
    w.Press(at, 0);
    Frame();
    Frame();
    Frame();
    w.Release(at, 0);
    Frame();
    Frame();
    // The frame of the press gives both MouseDown and MousePress, the frame of the release gives
    // MouseUp without MousePress, and the fifth frame adds nothing.
    EXPECT_EQ(log.lines, (Lines{"1:MouseDown(0)", "1:MousePress(0)", "2:MousePress(0)", "3:MousePress(0)",
                                "4:MouseUp(0)"}));
}

TEST_F(InputFixture, ButtonZeroBeforeButtonOneBeforeEscape) {
    input.SwitchInputCheck(true);
    w.Key("escape", true);
    w.Press(at, 1);
    w.Press(at, 0);
    Frame();
    w.Release(at, 1);
    w.Release(at, 0);
    Frame();
    // Input was set as escape, 1, 0, yet the report runs 0, 1, escape: the poll's order counts,
    // not the order of arrival.
    EXPECT_EQ(log.lines, (Lines{"1:MouseDown(0)", "1:MousePress(0)", "1:MouseDown(1)", "1:MousePress(1)",
                                "1:OnEscapeDown(0)", "2:MouseUp(0)", "2:MouseUp(1)"}));
}

TEST_F(InputFixture, SwitchingOffStopsFromTheNextPollAndOnAgainResumes) {
    input.SwitchInputCheck(true);
    w.Press(at, 0);
    Frame();
    input.SwitchInputCheck(false);
    Frame();
    w.Key("escape", true);
    Frame();
    EXPECT_EQ(log.lines, (Lines{"1:MouseDown(0)", "1:MousePress(0)"}));
    input.SwitchInputCheck(true);
    Frame();
    // Escape is reported after the buttons within a frame, so a late OnEscapeDown for the key
    // pressed while switched off would stand last instead of this line.
    EXPECT_EQ(log.lines.back(), "4:MousePress(0)");
}

}  // namespace
}  // namespace game
