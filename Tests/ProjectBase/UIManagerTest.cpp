/*
 * Pins how the UI manager builds its root, keeps panels by name, routes the escape event, queues
 * animations and derives its screen figures. Most tests run on UiFixture, whose probe panels
 * record the calls they receive, so the order of ShowMe, callbacks and HideMe can be read back.
 * The manager is created by its first Instance call, and the root objects and the screen log exist
 * from then on. Panels are usable straight after ShowPanel, but hidden panels and queued
 * animations need frames to run before their effects show.
 */
#include <gtest/gtest.h>

#include "Engine/tween/TransformTweens.h"
#include "Engine/tween/Tweens.h"
#include "Engine/ui/Button.h"
#include "ProjectBase/Events/EventsManager.h"
#include "Tests/ProjectBase/UiFixture.h"

namespace game::test {
namespace {

using Layer = UIManager::UIM_layer;
using Calls = std::vector<std::string>;

// The canvas is found by tag, which shows that the constructor put it in the scene. Layers are
// children of the canvas, with System at index 3, and a value outside the enum gives null. On the
// 1080 x 1920 screen the ratio is long side over short: 1920 / 1080 = 1.7777778.
TEST_F(UiFixture, ConstructorMakesTheUiRootWithItsLayersAndLogsTheScreen) {
    UIManager& ui = UIManager::Instance();
    GameObject* canvas = GameObject::FindWithTag("MainCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(GameObject::FindWithTag("MainEventSystem"), nullptr);
    EXPECT_TRUE(canvas->survivesSceneLoad());
    EXPECT_EQ(ui.GetLayerFather(Layer::Bottom), canvas->transform()->Find("bot"));
    EXPECT_EQ(ui.GetLayerFather(Layer::System), canvas->transform()->GetChild(3));
    EXPECT_EQ(ui.GetLayerFather(static_cast<Layer>(9)), nullptr);
    EXPECT_TRUE(w.HasLog("ScreenSize = (1080, 1920)"));
    EXPECT_TRUE(w.HasLog("AspectRatio = 1.7777778"));
}

// The callback's place depends on whether the panel is new: load, callback, ShowMe the first time;
// ShowMe, callback the second. That is why the second callback already sees two ShowMe entries.
// The layer passed for an existing panel is ignored, and it gets no second entry on the escape
// stack.
TEST_F(UiFixture, ShowingTwiceLoadsOnceAndOnlyShowsAgain) {
    std::vector<std::string> order;
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<ProbePanel>("Probe", Layer::Mid, [&](ProbePanel* p) {
        order.push_back("callback");
        EXPECT_TRUE(p->calls.empty());  // a new panel reaches the callback before ShowMe
    });
    ProbePanel* p = ui.GetPanel<ProbePanel>("Probe");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->name, "Probe");
    EXPECT_EQ(p->transform()->parent(), ui.GetLayerFather(Layer::Mid));
    ui.ShowPanel<ProbePanel>("Probe", Layer::Top, [&](ProbePanel* again) {
        EXPECT_EQ(again, p);
        EXPECT_EQ(again->calls, (Calls{"ShowMe", "ShowMe"}));  // an existing one after ShowMe
    });
    EXPECT_EQ(p->transform()->parent(), ui.GetLayerFather(Layer::Mid));  // not moved
    int copies = 0;
    w->ForEachObject(true, [&](GameObject* g) { copies += g->GetComponent<ProbePanel>() ? 1 : 0; });
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(ui.escapeStack().size(), 1u);
}

// Hiding drops the name at once, although the panel object is checked as gone only after a frame.
// The stack is then Plain alone, so showing Probe again makes it Plain, Probe, with the new panel
// last.
TEST_F(UiFixture, HideThenShowMakesANewPanelOnTopOfTheEscapeStack) {
    UIManager& ui = UIManager::Instance();
    Handle<ProbePanel> first(Show("Probe"));
    Show("Plain");
    ui.HidePanel("Probe");
    EXPECT_EQ(ui.GetPanel<ProbePanel>("Probe"), nullptr);
    ui.HidePanel("Probe");  // not registered any more: nothing
    w.Step();
    EXPECT_FALSE(first);
    ProbePanel* second = Show("Probe");
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(ui.escapeStack().size(), 2u);
    EXPECT_EQ(ui.escapeStack().back().Get(), second);
}

TEST_F(UiFixture, EscapeGoesToTheTopPanelUnlessItIsTweening) {
    auto& bus = EventsManager::Instance();
    // Creates the manager before the first event, so that an escape with an empty stack is really
    // handled by it.
    UIManager::Instance();
    bus.EventTrigger<int>("OnEscapeDown", 0);  // empty stack: nothing
    ProbePanel* below = Show("Plain");
    ProbePanel* top = Show("Probe");
    Show("NoEsc");  // never on the stack
    // The probe's HideMe merely records the call and does not hide the panel, so Probe is still on
    // top for the next escape.
    bus.EventTrigger<int>("OnEscapeDown", 0);
    EXPECT_EQ(top->calls, (Calls{"ShowMe", "HideMe"}));
    top->isTweening = true;
    bus.EventTrigger<int>("OnEscapeDown", 0);
    EXPECT_EQ(top->calls.size(), 2u);
    EXPECT_EQ(below->calls, (Calls{"ShowMe"}));  // the one below is never asked
}

// The first tween takes the slot and starts; the second is held paused in the queue. After 0.05 s
// the first is halfway through its 0.1 s, and after 0.15 s it is over and the second has the slot.
// Another 0.2 s covers the second's 0.1 s, and the slot is free.
TEST_F(UiFixture, AnimationQueuePlaysOneSequenceAtATime) {
    UIManager& ui = UIManager::Instance();
    GameObject* a = w->CreateGameObject("A");
    Tween first = Tweens::MoveTo(a->transform(), {1, 0, 0}, 0.1f);
    Tween second = Tweens::MoveTo(a->transform(), {2, 0, 0}, 0.1f);
    ui.AddUiAinimation(first);
    ui.AddUiAinimation(second);
    EXPECT_TRUE(ui.animationSlotTaken());
    EXPECT_EQ(ui.waitingAnimations(), 1u);
    w.StepSeconds(0.05);
    EXPECT_FALSE(second.IsPlaying());
    w.StepSeconds(0.1);  // the first completes; the pump starts the second at its next run
    EXPECT_FALSE(first.IsAlive());
    EXPECT_EQ(ui.waitingAnimations(), 0u);
    EXPECT_TRUE(second.IsPlaying());
    w.StepSeconds(0.2);
    EXPECT_FALSE(ui.animationSlotTaken());
}

// The slot is released by a sequence's completion, and Stop kills a tween without completing it.
// Waiting frames therefore does not help, and the queue stands still until SkipUiAnim frees the
// slot.
TEST_F(UiFixture, AKilledSequenceKeepsTheSlotUntilSkipped) {
    UIManager& ui = UIManager::Instance();
    GameObject* a = w->CreateGameObject("A");
    Tween first = Tweens::MoveTo(a->transform(), {1, 0, 0}, 1.0f);
    Tween second = Tweens::MoveTo(a->transform(), {2, 0, 0}, 0.1f);
    ui.AddUiAinimation(first);
    ui.AddUiAinimation(second);
    first.Stop();
    w.Step(3);
    EXPECT_TRUE(ui.animationSlotTaken());
    EXPECT_FALSE(second.IsPlaying());
    // With false the slot is just given up; the waiting tween starts in the next frame, hence the
    // step. With true, below, the running tween is brought to its end value, x = 2, with no frame
    // in between.
    ui.SkipUiAnim(false);
    w.Step();
    EXPECT_TRUE(second.IsPlaying());
    ui.SkipUiAnim(true);  // runs it to its end
    EXPECT_EQ(a->transform()->position().x, 2.0f);
}

// A screen and the figures expected from it. The size has the short side first and the aspect is
// long over short. The scales are relative to 1920 / 1080: for 2400 x 1080 the width scale is
// 2.2222 / 1.7778 = 1.25, and for 2048 x 1536 the height scale is 1.7778 / 1.3333 = 1.3333. The
// scale that is not needed stays 1.
struct MetricsCase {
    int width, height;
    Vector2 size;
    float aspect, widthScale, heightScale;
};

class ScreenMetrics : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(ScreenMetrics, SameValuesHeldUprightOrSideways) {
    const MetricsCase c = GetParam();
    for (bool sideways : {false, true}) {
        // A new world per orientation gives a new manager, and the screen size is set before that
        // manager is created.
        engine::test::TestWorld tw;
        tw.host().SetScreenSize(sideways ? c.height : c.width, sideways ? c.width : c.height);
        UIManager::Instance();
        EXPECT_EQ(UIManager::ScreenSzie(), c.size);
        EXPECT_FLOAT_EQ(UIManager::AspectRatio(), c.aspect);
        EXPECT_FLOAT_EQ(UIManager::GetWidthScale(), c.widthScale);
        EXPECT_FLOAT_EQ(UIManager::GetHeightScale(), c.heightScale);
        // The one value that depends on how the device is held: 2400 x 1080 is not portrait, 1080
        // x 2400 is.
        EXPECT_EQ(UIManager::isPortrait(), !sideways ? c.width < c.height : c.height < c.width);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenMetrics,
                         ::testing::Values(MetricsCase{2400, 1080, {1080, 2400}, 2.2222223f, 1.25f, 1.0f},
                                           MetricsCase{
                                               2048, 1536, {1536, 2048}, 1.3333334f, 1.0f, 1.3333333f},
                                           MetricsCase{1920, 1080, {1080, 1920}, 1.7777778f, 1.0f, 1.0f}));

// The listener is attached to the button's object from outside the panel. Clearing must silence
// it, so the second tap leaves the count at 1.
TEST_F(UiFixture, CustomEventListenersGoOnTheRelayAndCanBeCleared) {
    ProbePanel* p = Show("Probe");
    Button* ok = p->GetControler<Button>("OkBtn");
    ASSERT_NE(ok, nullptr);
    int clicks = 0;
    UIManager::AddCustomEventListener(ok, EventTriggerType::PointerClick,
                                      Callback<BaseEventData&>([&](BaseEventData&) { ++clicks; }));
    Tap(ok->gameObject());
    EXPECT_EQ(clicks, 1);
    UIManager::ClearCustomEvent(ok);
    Tap(ok->gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, AddPanelRegistersAnExistingPanelOnce) {
    UIManager& ui = UIManager::Instance();
    // The panel type is spelled out because it cannot be deduced from nullptr.
    ui.AddPanel<ProbePanel>(nullptr);
    EXPECT_TRUE(w.HasLog("Add panel not found"));
    // The object's name becomes the key, so the panel is later found as Manual. It is built under
    // a layer by hand because AddPanel is given a panel that already exists, and adding it again
    // is refused with a log line.
    GameObject* go = w->CreateGameObject<RectTransform>("Manual", ui.GetLayerFather(Layer::Top));
    auto* panel = go->AddComponent<ProbePanel>();
    ui.AddPanel(panel);
    EXPECT_EQ(ui.GetPanel<ProbePanel>("Manual"), panel);
    EXPECT_TRUE(panel->calls.empty());  // ShowMe is not called
    ui.AddPanel(panel);
    EXPECT_TRUE(w.HasLog("Add panel already exist"));
}

}  // namespace
}  // namespace game::test
