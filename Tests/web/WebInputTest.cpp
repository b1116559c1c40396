// The page's input: events queued between frames reach the input state after the frame has
// begun; the first finger is the pointer and every further finger taps where it lands, so two
// thumbs on two buttons both count; a cancelled touch clicks nothing.
#include <gtest/gtest.h>

#include "Engine/input/Input.h"
#include "Engine/platform/web/WebInput.h"
#include "Tests/ui/UiScene.h"

namespace engine::test {
namespace {

using web::PointerPhase;
using web::WebPointerEvent;

// Bound to the buttons by address, so the counters must stay in place while the buttons can still
// click.
struct Clicks {
    int count = 0;
    void OnClick() { ++count; }
};

class WebInputTest : public ::testing::Test {
protected:
    WebInputTest() {
        hit = s.AddButton("HitBtn", 800, 300, 200, 200);
        skip = s.AddButton("SkipBtn", 250, 300, 200, 200);
        hit->onClick.AddListener(Callback<>::Bind(&hits, &Clicks::OnClick));
        skip->onClick.AddListener(Callback<>::Bind(&skips, &Clicks::OnClick));
        // The scene runs one frame before a test sends its first event.
        s.Frame();
    }
    // Only queues the event; the game sees nothing until Frame runs. The clock goes up by one per
    // event, so a time doubles as the event's number, which is what the lastPressTime check relies
    // on.
    void Finger(PointerPhase phase, int id, Vector2 at, bool touch = true, int button = 0) {
        WebPointerEvent e;
        e.phase = phase;
        e.id = id;
        e.touch = touch;
        e.button = button;
        e.position = at;
        e.time = ++clock;
        input.Push(e);
    }
    // One frame, with the queue handed over after the frame's input has begun, as the host does.
    void Frame() {
        s.tw.host().ScheduleAction(s.tw.host().now(), [this] { input.Deliver(s.world()); });
        s.Frame();
    }

    UiScene s;
    web::WebInput input;
    Button* hit = nullptr;
    Button* skip = nullptr;
    Clicks hits, skips;
    double clock = 0;
};

TEST_F(WebInputTest, TwoThumbsOnTwoButtonsBothClick) {
    Finger(PointerPhase::Down, 1, {800, 300});
    Frame();
    EXPECT_EQ(hits.count, 0) << "the first finger clicks as it lifts";
    Finger(PointerPhase::Down, 2, {250, 300});
    Frame();
    EXPECT_EQ(skips.count, 1) << "the second finger taps at once";
    // The second finger's press was the second event queued, so its time is 2.
    EXPECT_EQ(input.lastPressTime(), 2.0);
    // The extra finger lifts first, and the pointer must still belong to finger 1 for its own
    // release to click.
    Finger(PointerPhase::Up, 2, {250, 300});
    Finger(PointerPhase::Up, 1, {800, 300});
    Frame();
    EXPECT_EQ(hits.count, 1);
    EXPECT_EQ(skips.count, 1) << "lifting the second finger adds nothing";
    EXPECT_EQ(input.pending(), 0u);
}

TEST_F(WebInputTest, APressAndReleaseBetweenTwoFramesIsOneClick) {
    Finger(PointerPhase::Down, 5, {800, 300});
    // The move stays inside the button, which covers 700 to 900 by 200 to 400, so the release
    // still counts as a click.
    Finger(PointerPhase::Move, 5, {810, 320});
    Finger(PointerPhase::Up, 5, {810, 320});
    EXPECT_EQ(input.pending(), 3u) << "nothing reaches the game between frames";
    Frame();
    EXPECT_EQ(hits.count, 1);
    // The next finger is the pointer again.
    Finger(PointerPhase::Down, 6, {250, 300});
    Finger(PointerPhase::Up, 6, {250, 300});
    Frame();
    EXPECT_EQ(skips.count, 1);
    // Both fingers were the first one down in their turn, so each went through the pointer and
    // none was counted as an extra tap.
    EXPECT_EQ(input.extraTaps(), 0);
}

TEST_F(WebInputTest, ACancelledTouchClicksNothing) {
    Finger(PointerPhase::Down, 1, {800, 300});
    Frame();
    // The cancel comes while the finger is still over the button, where an ordinary lift would
    // have clicked.
    Finger(PointerPhase::Cancel, 1, {800, 300});
    Frame();
    EXPECT_EQ(hits.count, 0);
    Finger(PointerPhase::Down, 2, {800, 300});
    Finger(PointerPhase::Up, 2, {800, 300});
    Frame();
    EXPECT_EQ(hits.count, 1) << "the pointer is free again after a cancel";
}

TEST_F(WebInputTest, TheMouseClicksWithItsPrimaryButtonOnly) {
    // touch is false here, which makes it a mouse event, and only then does a non-zero button
    // matter in these tests. The same id is used again below for the primary button.
    Finger(PointerPhase::Down, 1, {800, 300}, false, 1);
    Finger(PointerPhase::Up, 1, {800, 300}, false, 1);
    Frame();
    EXPECT_EQ(hits.count, 0) << "a secondary button is no tap";
    Finger(PointerPhase::Down, 1, {800, 300}, false, 0);
    Finger(PointerPhase::Up, 1, {800, 300}, false, 0);
    Frame();
    EXPECT_EQ(hits.count, 1);
}

TEST_F(WebInputTest, KeysAndTextReachTheInputStateInOrder) {
    input.Push(web::WebKeyEvent{"space", true, 1.0});
    input.PushText("a");
    bool down = false;
    std::string text;
    // The state is read inside the action, straight after Deliver, because a key-down answer
    // belongs to the frame in which the key went down. The locals captured by reference outlive
    // the action, which runs during the Frame call below.
    s.tw.host().ScheduleAction(s.tw.host().now(), [&] {
        input.Deliver(s.world());
        down = s.world().Get<InputState>().GetKeyDown("space");
        text = s.world().Get<InputState>().textInput();
    });
    s.Frame();
    EXPECT_TRUE(down);
    EXPECT_EQ(text, "a");
    // A key going down counts as a press too, so its own time stamp is the one recorded.
    EXPECT_EQ(input.lastPressTime(), 1.0);
}

}  // namespace
}  // namespace engine::test
