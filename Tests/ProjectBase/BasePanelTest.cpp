/*
 * Drives a panel through the UI fixture to pin how it finds its controls, passes on clicks and
 * toggle changes, and closes itself to input during an animation. The tests show a panel, act on
 * it with Tap, OnEscape or by stepping the world w, and then read the panel's flags or its ordered
 * call log. Showing a panel already logs "ShowMe", so comparisons of the whole log start with that
 * entry.
 */
#include <gtest/gtest.h>

#include "Engine/tween/TransformTweens.h"
#include "Engine/tween/Tweens.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/EventSystem.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/Text.h"
#include "Engine/ui/Toggle.h"
#include "Tests/ProjectBase/UiFixture.h"

namespace game::test {
namespace {

using Calls = std::vector<std::string>;

// GetControler answers with a single control per call, so a test that must reach both objects of
// one name collects them here. An unknown name gives an empty vector; check the size before
// indexing.
std::vector<Button*> ButtonsNamed(GameObject* root, const std::string& name) {
    std::vector<Button*> out;
    for (Button* b : root->GetComponentsInChildren<Button>(true))
        if (b->gameObject()->name == name) out.push_back(b);
    return out;
}

TEST_F(UiFixture, TwoButtonsOfOneNameBothReachOnBtnClickWithThatName) {
    ProbePanel* p = Show("Probe");
    auto ok = ButtonsNamed(p->gameObject(), "OkBtn");
    ASSERT_EQ(ok.size(), 2u);
    Tap(ok[0]->gameObject());
    Tap(ok[1]->gameObject());
    // Comparing the whole log shows that neither tap was lost or reported twice. The two click
    // entries are equal: a handler that gets only the name cannot tell which button was hit.
    EXPECT_EQ(p->calls, (Calls{"ShowMe", "Click:OkBtn", "Click:OkBtn"}));
}

TEST_F(UiFixture, AnInactiveButtonIsDiscoveredAndClicksOnceActive) {
    ProbePanel* p = Show("Probe");
    Button* hidden = p->GetControler<Button>("HiddenBtn");
    ASSERT_NE(hidden, nullptr);
    // Click is called directly because its result matters here: false while the object is
    // inactive. The lookup above has already found the button in that state.
    EXPECT_FALSE(EventSystem::current()->Click(*hidden->gameObject()));
    hidden->gameObject()->SetActive(true);
    Tap(hidden->gameObject());
    EXPECT_EQ(p->calls.back(), "Click:HiddenBtn");
}

TEST_F(UiFixture, ControlsAreFiledByNameAndAskedForByType) {
    ProbePanel* p = Show("Probe");
    Button* ok = p->GetControler<Button>("OkBtn");
    ASSERT_NE(ok, nullptr);
    Image* okImage = p->GetControler<Image>("OkBtn");
    ASSERT_NE(okImage, nullptr);
    EXPECT_EQ(okImage->gameObject(), ok->gameObject());  // the first object's image
    EXPECT_NE(p->GetControler<Text>("Label"), nullptr);
    EXPECT_EQ(p->GetControler<Button>("Label"), nullptr);  // listed, but no button there
    EXPECT_EQ(p->GetControler<Button>("Nobody"), nullptr);
    // The root's own image is filed under the copy's name at creation, not the registry name.
    EXPECT_EQ(p->GetControler<Image>("Probe"), nullptr);
    EXPECT_NE(p->GetControler<Image>("Probe(Clone)"), nullptr);
}

TEST_F(UiFixture, ToggleChangesReachOnToggleValueChange) {
    ProbePanel* p = Show("Probe");
    Toggle* tog = p->GetControler<Toggle>("Tog");
    ASSERT_NE(tog, nullptr);
    Tap(tog->gameObject());
    // One tap flips the toggle, and the entry ends in the new value, 1 for on.
    EXPECT_EQ(p->calls.back(), "Toggle:Tog=1");
}

TEST_F(UiFixture, AClickIsBlockedByANonInteractableCanvasGroup) {
    ProbePanel* p = Show("Probe");
    ASSERT_TRUE(p->cG);
    p->cG->interactable = false;
    Tap(p->GetControler<Button>("GroupBtn")->gameObject());
    EXPECT_EQ(p->calls, (Calls{"ShowMe"}));
    p->cG->interactable = true;
    // The same tap on the same button now arrives, so the group alone held back the first one.
    Tap(p->GetControler<Button>("GroupBtn")->gameObject());
    EXPECT_EQ(p->calls.back(), "Click:GroupBtn");
}

TEST_F(UiFixture, UiAnimationMakesTheGroupNonInteractiveWhileItPlays) {
    ProbePanel* p = Show("Probe");
    Tween anim = Tweens::MoveTo(p->transform(), {0, 10, 0}, 0.1f);
    p->AddUiAnimation(anim);
    EXPECT_TRUE(p->isTweening);  // at once, before it plays
    w.Step();
    // The two flags change at different moments: isTweening is already set when AddUiAnimation
    // returns, while the group is checked only after a step has run.
    EXPECT_FALSE(p->cG->interactable);
    // 0.2 seconds is twice the tween's 0.1, so it has completed, and completion is what opens the
    // group again.
    w.StepSeconds(0.2);
    EXPECT_FALSE(p->isTweening);
    EXPECT_TRUE(p->cG->interactable);
}

TEST_F(UiFixture, KilledUiAnimationLeavesTheGroupNonInteractive) {
    ProbePanel* p = Show("Probe");
    Tween anim = Tweens::MoveTo(p->transform(), {0, 10, 0}, 1.0f);
    p->AddUiAnimation(anim);
    w.Step(2);
    anim.Stop();
    EXPECT_FALSE(p->isTweening);
    // Only completion restores the group. After Stop, code that wants the panel to take clicks has
    // to set interactable back itself.
    EXPECT_FALSE(p->cG->interactable);
}

TEST_F(UiFixture, InteractableUiAnimationNeverTouchesTheGroup) {
    ProbePanel* p = Show("Plain");  // no canvas group at all
    Tween anim = Tweens::MoveTo(p->transform(), {0, 10, 0}, 0.1f);
    // Passing true leaves input open during the animation, so a panel without a canvas group can
    // be animated too.
    p->AddUiAnimation(anim, true);
    w.StepSeconds(0.2);
    EXPECT_FALSE(p->isTweening);
}

TEST_F(UiFixture, DefaultEscapeCallsHideMe) {
    ProbePanel* p = Show("Plain");
    p->OnEscape();
    EXPECT_EQ(p->calls, (Calls{"ShowMe", "HideMe"}));
}

}  // namespace
}  // namespace game::test
