// The event system: pointer presses and releases ray-cast against the UI, clicks, the relay's
// event kinds, and clicks made by code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/ui/CanvasGroup.h"
#include "Engine/ui/EventTrigger.h"
#include "Engine/ui/Text.h"
#include "Tests/ui/UiScene.h"

namespace engine::test {
namespace {

// Plays pointer moves, presses, taps and keys into a UiScene and checks which buttons and triggers
// hear of them. A pointer position is ray-cast to the topmost target, and the event then goes to a
// handler on that object or further up its parents; clicks made by code on a given object skip the
// ray-cast. Listeners count into locals of the test, or into this counter where a callback with a
// receiver is needed. Objects are placed by centre and size with y upwards, and on the default
// screen one canvas unit is one pixel.
struct ClickCounter {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// Records every kind the relay on an object receives, as "Kind" strings.
std::vector<std::string>& Relay(GameObject* go, std::vector<std::string>& log,
                                std::initializer_list<EventTriggerType> kinds) {
    // Each kind gets an entry of its own that captures the kind by value and the log by reference,
    // so the log has to stay alive as long as events can reach the trigger.
    auto* trigger = go->AddComponent<EventTrigger>();
    for (EventTriggerType k : kinds)
        trigger->AddEntry(k, [&log, k](BaseEventData&) { log.emplace_back(EventTriggerTypeName(k)); });
    return log;
}

TEST(EventSystem, APressAndReleaseOnAButtonClicksIt) {
    UiScene s;
    Button* b = s.AddButton("HitBtn", 200, 300, 160, 80);
    ClickCounter counter;
    // Bound to a receiver and a method rather than given as a lambda, so that an equal callback
    // built later can find this listener and remove it.
    b->onClick.AddListener(Callback<>::Bind(&counter, &ClickCounter::OnClick));
    s.Frame();

    // The button spans 120..280 x 260..340, so both points lie on it. They need not be the same
    // point for a click, only over the same button.
    s.PressAt({210, 310});
    EXPECT_EQ(counter.clicks, 0) << "the click comes with the release";
    s.ReleaseAt({230, 290});
    EXPECT_EQ(counter.clicks, 1);

    s.Tap({200, 300});
    EXPECT_EQ(counter.clicks, 2) << "press and release within one frame";
    s.Tap({400, 300});
    EXPECT_EQ(counter.clicks, 2) << "a tap beside the button";

    b->onClick.RemoveListener(Callback<>::Bind(&counter, &ClickCounter::OnClick));
    s.Tap({200, 300});
    EXPECT_EQ(counter.clicks, 2) << "removed by receiver and method";
}

TEST(EventSystem, TheClickFollowsTheButtonOnAScaledScreen) {
    // 2160 x 3840 doubles the canvas: the button's centre lands at twice its canvas position.
    UiScene s(2160, 3840);
    Button* b = s.AddButton("HitBtn", 200, 300, 160, 80);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The frame runs before the centre is asked for, because the answer depends on the scale of
    // the canvas.
    s.Frame();
    auto centre = UIService::ScreenCenterOf(*b->gameObject());
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 400, 1e-3f);
    EXPECT_NEAR(centre->y, 600, 1e-3f);
    // In canvas units the button spans 120..280 x 260..340, which holds this point; on screen it
    // spans 240..560 x 520..680, which does not. Hit tests that forgot the scale would click here.
    s.Tap({130, 270});
    EXPECT_EQ(clicks, 0) << "inside the button's canvas rect, outside its screen rect";
    s.Tap(*centre);
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, ANonInteractableCanvasGroupAboveBlocksTheClick) {
    UiScene s;
    GameObject* panel = s.AddFull("Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* row = s.AddFull("Row", panel);
    Button* b = s.AddButton("Btn", 200, 300, 160, 80, row);
    // A button under the panel that would take the click if it fell through.
    Button* behind = s.AddButton("Behind", 200, 300, 160, 80);
    // Added last, it would lie on top of the panel and take the taps itself; as first sibling it
    // is drawn first and lies at the back.
    behind->transform()->SetAsFirstSibling();
    int clicks = 0, behindClicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    behind->onClick.AddListener([&] { ++behindClicks; });
    s.Frame();

    group->interactable = false;
    EXPECT_FALSE(b->IsInteractable());
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behindClicks, 0) << "the button still covers what lies behind it";
    // The return value tells whether a handler was reached, not whether onClick ran, so it is true
    // although the count stays at 0.
    EXPECT_EQ(s.events().Click(*b), true) << "the programmatic click reaches the handler...";
    EXPECT_EQ(clicks, 0) << "...which ignores it";

    group->interactable = true;
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 1);

    // A nested group that ignores its parents is not blocked by them.
    group->interactable = false;
    // The new group sits between the button and the blocked panel. Looking up from the button
    // stops at it, so the panel's interactable = false no longer counts.
    row->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_TRUE(b->IsInteractable());
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 2);
}

TEST(EventSystem, AGroupThatDoesNotBlockRaycastsLetsTheClickThrough) {
    UiScene s;
    Button* below = s.AddButton("Below", 200, 300, 160, 80);
    GameObject* overlay = s.AddFull("Overlay");
    // The image has no click handler, and it is the later sibling. Being hit is enough to keep the
    // tap from the button, since the search for a handler goes up from the overlay and not to what
    // lies behind it.
    overlay->AddComponent<Image>();
    int clicks = 0;
    below->onClick.AddListener([&] { ++clicks; });
    s.Frame();
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 0) << "the full-screen overlay takes the tap";
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 1);
    // The group blocks again from here on, so only the graphic's own flag can be what lets this
    // tap through.
    overlay->GetComponent<Image>()->raycastTarget = false;
    overlay->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 2) << "a graphic that is no raycast target lets it through too";
}

TEST(EventSystem, AnInactiveOrDisabledButtonIsNotClickable) {
    UiScene s;
    Button* b = s.AddButton("Btn", 200, 300, 160, 80);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    s.Frame();

    // Each state is undone before the next is tried, so every tap tests one reason alone. The last
    // tap, with all of them undone, shows that the button was in reach all along.
    b->gameObject()->SetActive(false);
    s.Tap({200, 300});
    EXPECT_FALSE(s.events().Click(*b));
    EXPECT_EQ(clicks, 0);

    b->gameObject()->SetActive(true);
    b->SetEnabled(false);
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 0);

    b->SetEnabled(true);
    b->interactable = false;
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 0);

    b->interactable = true;
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, TheTopMostTargetTakesTheClick) {
    UiScene s;
    // Layers in sibling order: later siblings draw over earlier ones.
    GameObject* bot = s.AddFull("bot");
    GameObject* mid = s.AddFull("mid");
    Button* under = s.AddButton("Under", 200, 300, 160, 80, bot);
    // Over spans 140..300 in x and Under 120..280, so x = 230 is on both and x = 130 on Under
    // alone.
    Button* over = s.AddButton("Over", 220, 300, 160, 80, mid);
    int underClicks = 0, overClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    over->onClick.AddListener([&] { ++overClicks; });
    s.Frame();

    s.Tap({230, 300});
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    s.Tap({130, 300});  // only the lower button is there
    EXPECT_EQ(underClicks, 1);

    // Reordering the layers reorders the hits.
    mid->transform()->SetAsFirstSibling();
    s.Tap({230, 300});
    EXPECT_EQ(underClicks, 2);

    // A text child on top of a button passes the click up to the button.
    GameObject* label = s.AddFull("Label", over->gameObject());
    label->AddComponent<Text>()->text = "Hit";
    mid->transform()->SetAsLastSibling();
    s.Tap({230, 300});
    EXPECT_EQ(overClicks, 2);

    // A canvas with a higher sorting order is on top of the whole first canvas.
    GameObject* top = s.world().CreateGameObject<RectTransform>("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Button* front = s.AddButton("Front", 230, 300, 40, 40, top);
    int frontClicks = 0;
    front->onClick.AddListener([&] { ++frontClicks; });
    s.Tap({230, 300});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(overClicks, 2);
}

TEST(EventSystem, PressOnOneButtonAndReleaseOnAnotherIsNoClick) {
    UiScene s;
    Button* a = s.AddButton("A", 200, 300, 100, 100);
    Button* b = s.AddButton("B", 400, 300, 100, 100);
    int aClicks = 0, bClicks = 0;
    a->onClick.AddListener([&] { ++aClicks; });
    b->onClick.AddListener([&] { ++bClicks; });
    s.Frame();
    s.PressAt({200, 300});
    s.MoveTo({400, 300});
    s.ReleaseAt({400, 300});
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 0);
    // Sliding off and back onto the same button before release still clicks it.
    s.PressAt({200, 300});
    // Leaving the button does not cancel the press; what counts is where the pointer is when it is
    // released.
    s.MoveTo({400, 300});
    s.MoveTo({200, 300});
    s.ReleaseAt({200, 300});
    EXPECT_EQ(aClicks, 1);
}

TEST(EventSystem, TheRelayReceivesEnterDownUpClickAndExit) {
    UiScene s;
    Image* img = s.AddImage("Pad", 300, 300, 100, 100);
    std::vector<std::string> log;
    Relay(img->gameObject(), log,
          {EventTriggerType::PointerEnter, EventTriggerType::PointerExit, EventTriggerType::PointerDown,
           EventTriggerType::PointerUp, EventTriggerType::PointerClick});
    // Puts the pointer outside the pad, which spans 250..350 both ways, so that the next move
    // crosses its edge and gives one enter.
    s.MoveTo({0, 0});
    s.MoveTo({300, 300});
    s.PressAt({300, 300});
    s.ReleaseAt({300, 300});
    s.MoveTo({310, 310});  // moving inside sends nothing
    s.MoveTo({700, 700});
    EXPECT_EQ(log, (std::vector<std::string>{"PointerEnter", "PointerDown", "PointerUp", "PointerClick",
                                             "PointerExit"}));
}

TEST(EventSystem, EnterAndExitReachEveryObjectOnTheWayUpAndNoMore) {
    UiScene s;
    // The panel has no graphic and is not hit itself; it is entered and left only by way of its
    // children. A's centre is at 300 + 100, 300 + 200 on screen, and B's at 600, 500.
    GameObject* panel = s.Add("Panel", 500, 500, 400, 400);
    GameObject* a = s.Add("A", 100, 200, 100, 100, panel);
    GameObject* b = s.Add("B", 300, 200, 100, 100, panel);
    a->AddComponent<Image>();
    b->AddComponent<Image>();
    std::vector<std::string> log;
    for (GameObject* g : {panel, a, b}) {
        auto* t = g->AddComponent<EventTrigger>();
        // A copy for the lambdas, which run long after this turn of the loop.
        std::string n = g->name;
        t->AddEntry(EventTriggerType::PointerEnter,
                    [&log, n](BaseEventData&) { log.push_back(n + ".Enter"); });
        t->AddEntry(EventTriggerType::PointerExit, [&log, n](BaseEventData&) { log.push_back(n + ".Exit"); });
    }
    s.MoveTo({0, 0});
    s.MoveTo({400, 500});  // over A (panel's bottom-left is at 300, 300)
    s.MoveTo({600, 500});  // over B: the panel stays entered
    s.MoveTo({0, 0});
    // Both enter and exit run from the hit object upwards. Between A and B they stop below the
    // panel, the parent the two share, so it gets one enter and one exit in all.
    EXPECT_EQ(log, (std::vector<std::string>{"A.Enter", "Panel.Enter", "A.Exit", "B.Enter", "B.Exit",
                                             "Panel.Exit"}));
}

TEST(EventSystem, TheRelayDoesNotKeepTheClickFromTheButtonOnItsObject) {
    UiScene s;
    Button* b = s.AddButton("StopBtn", 200, 300, 100, 100);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    std::vector<std::string> log;
    Relay(b->gameObject(), log, {EventTriggerType::PointerClick});
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, std::vector<std::string>{"PointerClick"});
    // The component stays on the object with no entries left, so this tap shows that an empty
    // trigger does not swallow the click either.
    b->gameObject()->GetComponent<EventTrigger>()->triggers.clear();
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log.size(), 1u);
}

TEST(EventSystem, PointerDataCarriesThePressAndTheObjects) {
    UiScene s;
    Image* img = s.AddImage("Pad", 300, 300, 100, 100);
    PointerEventData seen;
    auto* t = img->gameObject()->AddComponent<EventTrigger>();
    t->AddEntry(EventTriggerType::PointerClick, [&](BaseEventData& d) {
        // A failed ASSERT leaves only this lambda, not the test; the checks below would then run
        // on an untouched copy.
        ASSERT_NE(AsPointerEvent(d), nullptr);
        // Copied, so that the data can be checked after the handler has returned.
        seen = *AsPointerEvent(d);
    });
    // Press and release are about 18 pixels apart, more than the drag threshold of 10, and it is
    // still a click: the trigger has no entry for drags.
    s.PressAt({290, 310});
    s.ReleaseAt({305, 300});
    EXPECT_EQ(seen.pressPosition, Vector2(290, 310));
    EXPECT_EQ(seen.position, Vector2(305, 300));
    EXPECT_EQ(seen.pointerPress, img->gameObject());
    EXPECT_EQ(seen.pointerCurrentRaycast.gameObject, img->gameObject());
    EXPECT_EQ(seen.clickCount, 1);
    s.Tap({300, 300});
    EXPECT_EQ(seen.clickCount, 2) << "a second tap soon after on the same object";
}

TEST(EventSystem, DraggingSendsBeginDragDragDropAndEndDrag) {
    UiScene s;
    Image* source = s.AddImage("Source", 200, 200, 100, 100);
    Image* target = s.AddImage("Target", 600, 200, 100, 100);
    std::vector<std::string> log;
    // PointerClick is recorded as well, so a click sent at the end of the drag would show up in
    // the log.
    Relay(source->gameObject(), log,
          {EventTriggerType::InitializePotentialDrag, EventTriggerType::BeginDrag, EventTriggerType::Drag,
           EventTriggerType::EndDrag, EventTriggerType::PointerClick});
    std::vector<std::string> dropLog;
    Relay(target->gameObject(), dropLog, {EventTriggerType::Drop});
    s.PressAt({200, 200});
    s.MoveTo({205, 200});  // under the 10-pixel threshold: no drag yet
    // Now 200 pixels from the press, so this one move sends both BeginDrag and the first Drag; the
    // next move sends the second Drag.
    s.MoveTo({400, 200});
    s.MoveTo({600, 200});
    s.ReleaseAt({600, 200});
    EXPECT_EQ(log,
              (std::vector<std::string>{"InitializePotentialDrag", "BeginDrag", "Drag", "Drag", "EndDrag"}));
    // The drop goes to the object under the release, while EndDrag goes to the one being dragged.
    EXPECT_EQ(dropLog, std::vector<std::string>{"Drop"});
}

TEST(EventSystem, ProgrammaticClicksGoThroughTheSameHandlers) {
    UiScene s;
    Button* hit = s.AddButton("HitBtn", 200, 300, 160, 80);
    int clicks = 0;
    hit->onClick.AddListener([&] { ++clicks; });
    std::vector<std::string> log;
    Relay(hit->gameObject(), log,
          {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick});
    s.Frame();

    // The relay sees the whole sequence of down, up and click, as with a real tap; unlike a tap,
    // it does not select the button.
    EXPECT_TRUE(s.events().Click(*hit));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"PointerDown", "PointerUp", "PointerClick"}));
    EXPECT_EQ(s.events().currentSelectedGameObject(), nullptr)
        << "a shortcut click leaves the selection alone";

    // At a point: covering UI takes it.
    auto centre = UIService::ScreenCenterOf(*hit->gameObject());
    ASSERT_TRUE(centre);
    EXPECT_TRUE(s.events().ClickAt(*centre));
    EXPECT_EQ(clicks, 2);
    GameObject* cover = s.AddFull("PausePanel");
    cover->AddComponent<Image>();
    // The ray stops at the cover, which has no click handler, so there is nothing to click and the
    // result is false.
    EXPECT_FALSE(s.events().ClickAt(*centre));
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(s.events().Click(*hit)) << "by object it still reaches the button";
    EXPECT_EQ(clicks, 3);
}

TEST(EventSystem, EventSystemCurrentIsTheFirstEnabledOne) {
    UiScene s;
    EXPECT_EQ(EventSystem::current(), &s.events());
    // This is the scene's only event system, so none is current while it is off.
    s.events().SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Button* b = s.AddButton("Btn", 200, 300, 100, 100);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 0) << "no event system, no pointer events";
    s.events().SetEnabled(true);
    // The count goes to 1 and not 2: the tap made while the system was off is not delivered later.
    s.Tap({200, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(s.events().IsPointerOverGameObject());
}

TEST(EventSystem, SelectionAndKeyboardSubmit) {
    UiScene s;
    Button* a = s.AddButton("A", 200, 300, 100, 100);
    int clicks = 0;
    a->onClick.AddListener([&] { ++clicks; });
    // The tap both clicks and selects, so the count is already 1 before the key is pressed.
    s.Tap({200, 300});
    EXPECT_EQ(s.events().currentSelectedGameObject(), a->gameObject());
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Selected);
    s.tw.Key("return", true);
    s.Frame();
    // The key goes down in one frame and up in the next, and the count of 2 covers both: one
    // stroke submits once.
    s.tw.Key("return", false);
    s.Frame();
    EXPECT_EQ(clicks, 2) << "return submits the selected button";
    s.Tap({900, 1500});  // on nothing
    EXPECT_EQ(s.events().currentSelectedGameObject(), nullptr);
    // Selecting by code still works with navigation events off; it is the return key that no
    // longer reaches the button.
    s.events().sendNavigationEvents = false;
    s.events().SetSelectedGameObject(a->gameObject());
    s.tw.Key("return", true);
    s.Frame();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace engine::test
