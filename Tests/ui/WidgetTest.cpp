// Toggles, sliders, scrollbars, input fields and the buttons' colour tint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/input/Input.h"
#include "Engine/ui/InputField.h"
#include "Engine/ui/Scrollbar.h"
#include "Engine/ui/Slider.h"
#include "Engine/ui/Text.h"
#include "Engine/ui/Toggle.h"
#include "Tests/ui/UiScene.h"

namespace engine::test {
namespace {

// Keeps the reported states in order, so a test can tell a missing event from a repeated or wrong
// one.
struct ToggleListener {
    std::vector<bool> values;
    void OnToggle(bool v) { values.push_back(v); }
};

TEST(Toggle, ClicksFlipItAndReportTheNewState) {
    UiScene s;
    GameObject* go = s.Add("SoundToggle", 200, 300, 80, 80);
    go->AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    Image* check = s.AddImage("Checkmark", 40, 40, 60, 60, go);
    // The checkmark lies over the middle of the toggle's own image, so it is kept out of raycasts
    // and the tap at the centre lands on the toggle's object.
    check->raycastTarget = false;
    toggle->graphic = check;
    ToggleListener l;
    toggle->onValueChanged.AddListener(Callback<bool>::Bind(&l, &ToggleListener::OnToggle));
    s.Frame();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(check->fadeAlpha(), 1.0f);

    s.Tap({200, 300});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(check->fadeAlpha(), 0.0f) << "the checkmark hides while off";
    s.Tap({200, 300});
    EXPECT_EQ(l.values, (std::vector<bool>{false, true}));

    toggle->SetIsOn(true);  // no change, no event
    // The silent change to off matters for the next step: it makes SetIsOn(true) a real change
    // again, which then adds the third event.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(l.values.size(), 2u);
    toggle->SetIsOn(true);
    EXPECT_EQ(l.values, (std::vector<bool>{false, true, true}));

    toggle->interactable = false;
    s.Tap({200, 300});
    EXPECT_TRUE(toggle->isOn());
}

// A horizontal slider 400 units long at (340..740, 500), with a fill and a handle.
struct SliderRig {
    // The listener captures this, so the rig must stay at one address, neither copied nor moved,
    // for as long as the slider can report values.
    explicit SliderRig(UiScene& s) {
        GameObject* go = s.Add("Volume", 540, 500, 400, 40);
        go->AddComponent<Image>();
        slider = go->AddComponent<Slider>();
        GameObject* fill = s.AddFull("Fill", go);
        fill->AddComponent<Image>()->raycastTarget = false;
        GameObject* handleArea = s.AddFull("HandleArea", go);
        GameObject* handle = s.AddFull("Handle", handleArea);
        // The slider moves both rects by their anchors, which is why they start as stretched
        // objects: the fill's right anchor and the handle's left anchor come to equal the
        // normalized value.
        slider->fillRect = static_cast<RectTransform*>(fill->transform());
        slider->handleRect = static_cast<RectTransform*>(handle->transform());
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    Slider* slider;
    std::vector<float> values;
};

// The expected values follow from the track's left edge at 340 and its length of 400: x = 440
// gives 100 / 400 = 0.25, x = 640 gives 0.75, and x = 900 gives 1.4, which is clamped to 1.
TEST(Slider, PressingAndDraggingSetTheValue) {
    UiScene s;
    SliderRig rig(s);
    s.Frame();
    s.PressAt({440, 500});  // a quarter along
    ASSERT_EQ(rig.values.size(), 1u);
    EXPECT_NEAR(rig.values[0], 0.25f, 1e-4f);
    s.MoveTo({640, 500});  // drags from the first pixel of movement
    EXPECT_NEAR(rig.slider->value(), 0.75f, 1e-4f);
    s.MoveTo({900, 500});  // past the end: clamped
    EXPECT_FLOAT_EQ(rig.slider->value(), 1.0f);
    s.ReleaseAt({900, 500});
    // One event for the press and one for each of the two moves; the release at the same point
    // changes nothing and so reports nothing.
    EXPECT_EQ(rig.values.size(), 3u);
    // The fill stretches to the value and the handle sits at it.
    EXPECT_FLOAT_EQ(rig.slider->fillRect->anchorMax().x, 1.0f);
    rig.slider->SetValue(0.5f);
    s.Frame();
    EXPECT_FLOAT_EQ(rig.slider->fillRect->anchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(rig.slider->handleRect->anchorMin().x, 0.5f);
    std::array<Vector3, 4> c;
    rig.slider->fillRect->GetWorldCorners(c);
    // Half of 400 units from the left edge at 340 puts the fill's right edge at 540. Corner 2 lies
    // on that edge.
    EXPECT_NEAR(c[2].x, 540, 1e-3f);
}

TEST(Slider, RangeWholeNumbersDirectionAndKeys) {
    UiScene s;
    SliderRig rig(s);
    rig.slider->minValue = 0;
    rig.slider->maxValue = 10;
    rig.slider->wholeNumbers = true;
    // Values set from code obey the range and the rounding too: 42 is clamped to 10, and 3.4
    // becomes 3.
    rig.slider->SetValue(42);
    EXPECT_FLOAT_EQ(rig.slider->value(), 10);
    rig.slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(rig.slider->value(), 3);
    // 0.66 of the way along a range of 10 is 6.6, which rounds to 7.
    s.PressAt({340 + 400 * 0.66f, 500});
    s.ReleaseAt({340 + 400 * 0.66f, 500});
    EXPECT_FLOAT_EQ(rig.slider->value(), 7);
    rig.slider->direction = Slider::Direction::RightToLeft;
    // With the direction reversed, a point 0.8 from the left is 0.2 from the start, so the value
    // is 2.
    s.PressAt({340 + 400 * 0.8f, 500});
    s.ReleaseAt({340 + 400 * 0.8f, 500});
    EXPECT_FLOAT_EQ(rig.slider->value(), 2);
    // The slider is selected by the press; the arrows move it (reversed, right lowers it).
    s.tw.Key("right", true);
    // One frame with the key down moves a whole-number slider by one, from 2 to 1.
    s.Frame();
    EXPECT_FLOAT_EQ(rig.slider->value(), 1);
    // Cleared first, so the check below sees only what the silent set might have reported.
    rig.values.clear();
    rig.slider->SetValueWithoutNotify(5);
    EXPECT_TRUE(rig.values.empty());
}

// The handle covers 0.2 of the track and travels over the other 0.8. Centring it on a tap halfway
// along puts its left edge at 0.4, and 0.4 / 0.8 gives the value 0.5.
TEST(Scrollbar, TheHandleFollowsThePointerInSteps) {
    UiScene s;
    GameObject* go = s.Add("Scroll", 540, 500, 400, 40);
    go->AddComponent<Image>();
    auto* bar = go->AddComponent<Scrollbar>();
    GameObject* area = s.AddFull("SlidingArea", go);
    GameObject* handle = s.AddFull("Handle", area);
    handle->AddComponent<Image>();
    bar->handleRect = static_cast<RectTransform*>(handle->transform());
    bar->size = 0.2f;
    std::vector<float> values;
    bar->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    s.Frame();
    EXPECT_FLOAT_EQ(bar->handleRect->anchorMax().x, 0.2f);
    s.Tap({540, 500});
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(bar->handleRect->anchorMin().x, 0.4f, 1e-4f);
    bar->numberOfSteps = 3;  // 0, 0.5, 1
    // x = 700 is 0.9 along the track, so the handle's left edge would be at 0.8 and the value is
    // 1. For x = 420 the edge is at 0.1 and the raw value 0.125, which snaps to the nearest step,
    // 0.
    s.Tap({700, 500});
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    s.Tap({420, 500});
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(values.size(), 3u);
}

// Records changes and finished edits in separate lists, so a test can check that typing does not
// count as ending. Both listeners capture this, so the rig must not be copied or moved.
struct FieldRig {
    explicit FieldRig(UiScene& s) {
        GameObject* go = s.Add("NameField", 540, 800, 600, 80);
        go->AddComponent<Image>();
        field = go->AddComponent<InputField>();
        GameObject* ph = s.AddFull("Placeholder", go);
        placeholder = ph->AddComponent<Text>();
        placeholder->text = "输入名字";
        field->placeholder = placeholder;
        text = s.AddFull("Text", go)->AddComponent<Text>();
        field->onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](const std::string& v) { ends.push_back(v); });
    }
    InputField* field;
    Text* text;
    Text* placeholder;
    std::vector<std::string> changes, ends;
};

// Hands text to the input state from an action scheduled for the current time, so that it arrives
// while the next frame runs and not before it. The action holds its own copy of the string, and
// the scene reference stays valid because the frame runs before this returns.
void Type(UiScene& s, std::string utf8) {
    s.tw.host().ScheduleAction(s.tw.host().now(),
                               [&s, utf8] { s.world().Get<InputState>().OnTextInput(utf8); });
    s.Frame();
}
// Down and up take a frame each, so the key is released again by the time this returns and a later
// press of the same key starts afresh.
void Press(UiScene& s, const std::string& key) {
    s.tw.Key(key, true);
    s.Frame();
    s.tw.Key(key, false);
    s.Frame();
}

TEST(InputField, TypingBackspaceAndReturn) {
    UiScene s;
    FieldRig rig(s);
    s.Frame();
    EXPECT_EQ(rig.placeholder->fadeAlpha(), 1.0f);
    Type(s, "ab");
    EXPECT_EQ(rig.field->text(), "") << "typing reaches only a field that is editing";

    s.Tap({540, 800});
    EXPECT_TRUE(rig.field->isFocused());
    EXPECT_TRUE(s.ui().textInputWanted());
    Type(s, "ab");
    // The tab is dropped while the character before it is kept, so a single text event can be
    // taken in part.
    Type(s, "中\t");
    EXPECT_EQ(rig.field->text(), "ab中");
    EXPECT_EQ(rig.text->text, "ab中");
    EXPECT_EQ(rig.placeholder->fadeAlpha(), 0.0f);
    Press(s, "backspace");
    EXPECT_EQ(rig.field->text(), "ab") << "one character, three bytes";
    Press(s, "return");
    EXPECT_FALSE(rig.field->isFocused());
    EXPECT_FALSE(s.ui().textInputWanted());
    // Only edits made while focused are listed: the first "ab" was typed before the tap and left
    // no entry. Return ends the edit without a further change.
    EXPECT_EQ(rig.changes, (std::vector<std::string>{"ab", "ab中", "ab"}));
    EXPECT_EQ(rig.ends, std::vector<std::string>{"ab"});
}

TEST(InputField, EscapeRestoresTappingElsewhereEndsAndTheLimitCuts) {
    UiScene s;
    FieldRig rig(s);
    // This is the text the edit starts from, and so the one that escape goes back to after "!!"
    // has been appended.
    rig.field->SetText("hi");
    s.Tap({540, 800});
    Type(s, "!!");
    EXPECT_EQ(rig.field->text(), "hi!!");
    Press(s, "escape");
    EXPECT_EQ(rig.field->text(), "hi");
    // Escape also reports an end of editing, and does so with the restored text, not the abandoned
    // one.
    EXPECT_EQ(rig.ends.back(), "hi");

    s.Tap({540, 800});
    Type(s, "x");
    s.Tap({100, 100});  // elsewhere: the field loses the selection and ends its edit
    EXPECT_FALSE(rig.field->isFocused());
    EXPECT_EQ(rig.ends.back(), "hix");

    rig.field->characterLimit = 4;
    s.Tap({540, 800});
    // The limit counts characters, not bytes: "hix" already uses three of the four, so only the
    // first of these fits, although the result is six bytes long.
    Type(s, "瑟瑟发抖");
    EXPECT_EQ(rig.field->text(), "hix瑟");
}

TEST(Button, TintFollowsHoverPressAndDisabled) {
    UiScene s;
    Button* b = s.AddButton("Btn", 200, 300, 100, 100);
    // Without a fade the tint jumps to its target, so the colours can be compared exactly right
    // after a frame.
    b->colors.fadeDuration = 0;
    Image* img = b->gameObject()->GetComponent<Image>();
    // The button covers 150 to 250 across and 250 to 350 up, so the corner is well clear of it and
    // gives the resting colour.
    s.MoveTo({0, 0});
    EXPECT_EQ(img->tint(), b->colors.normalColor);
    s.MoveTo({200, 300});
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(img->tint(), b->colors.highlightedColor);
    s.PressAt({200, 300});
    EXPECT_EQ(img->tint(), b->colors.pressedColor);
    s.ReleaseAt({200, 300});
    // The pointer is still over the button, but the press selected it, and being selected wins
    // over being hovered.
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Selected);
    b->interactable = false;
    s.Frame();
    EXPECT_EQ(img->tint(), b->colors.disabledColor);
    EXPECT_EQ(img->color(), Color::White()) << "the tint leaves the graphic's own colour alone";
}

TEST(Button, TintFadesOverItsDuration) {
    UiScene s;
    Button* b = s.AddButton("Btn", 200, 300, 100, 100);
    b->colors.fadeDuration = 0.1f;
    // Black as the target makes the red channel fall from 1 to 0, so it reads directly as the
    // share of the fade still to go.
    b->colors.highlightedColor = Color(0, 0, 0, 1);
    Image* img = b->gameObject()->GetComponent<Image>();
    s.MoveTo({0, 0});
    s.MoveTo({200, 300});  // fade starts this frame: 1/60 of 0.1 s done
    EXPECT_NEAR(img->tint().r, 1 - (1.0f / 60) / 0.1f, 1e-3f);
    // Three more frames make four in all: 4/60 s of 0.1 s is two thirds done, so red is about
    // 0.333.
    s.Frame(3);
    EXPECT_NEAR(img->tint().r, 1 - (4.0f / 60) / 0.1f, 1e-3f);
    // Seven frames are about 0.117 s, past the end of the fade, so the tint must stop at its
    // target and not overshoot.
    s.Frame(3);
    EXPECT_FLOAT_EQ(img->tint().r, 0);
}

}  // namespace
}  // namespace engine::test
