// The UI's types by name, with the fields templates set on them.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/core/ComponentRegistry.h"
#include "Engine/ui/Register.h"
#include "Engine/ui/Text.h"
#include "Tests/ui/UiScene.h"

namespace engine::test {
namespace {

// Looks each type up by its text name, makes one and checks that it reports the same name back,
// then looks up the listed fields.
TEST(RegisterUi, EveryTypeIsMadeByNameAndListsItsFields) {
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    // The list names fields that have to be there. Further fields on a type do not fail the test.
    struct Kind {
        const char* name;
        std::vector<const char*> fields;
    };
    const Kind kinds[] = {
        {"Canvas", {"renderMode", "sortingOrder"}},
        {"CanvasScaler", {"uiScaleMode", "referenceResolution", "matchWidthOrHeight"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
        {"Image", {"color", "raycastTarget", "sprite", "type", "preserveAspect"}},
        {"Text", {"color", "text", "font", "fontSize", "fontStyle", "alignment", "horizontalOverflow"}},
        {"Button", {"interactable", "transition", "colors", "targetGraphic"}},
        {"Toggle", {"interactable", "isOn", "graphic"}},
        {"Slider", {"fillRect", "handleRect", "direction", "minValue", "maxValue", "wholeNumbers", "value"}},
        {"Scrollbar", {"handleRect", "direction", "size", "numberOfSteps", "value"}},
        {"InputField", {"text", "textComponent", "placeholder", "characterLimit", "lineType"}},
        {"EventTrigger", {}},
        {"EventSystem", {"pixelDragThreshold", "sendNavigationEvents"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const ComponentType* type = registry.FindByName(k.name);
        // An assertion, because the pointer is used right below. It ends the whole test, so later
        // kinds go unchecked.
        ASSERT_NE(type, nullptr);
        auto made = type->create();
        EXPECT_STREQ(made->TypeName(), k.name);
        // A type with no fields to list, such as EventTrigger here, must still carry a field
        // table.
        ASSERT_NE(type->fields, nullptr);
        for (const char* f : k.fields)
            EXPECT_NE(type->fields->FindField(f), nullptr) << f;
    }
    // Transforms have a lookup of their own, apart from FindByName, and carry the key they are
    // stored under.
    const TransformType* rect = registry.FindTransformByName("RectTransform");
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->fileKey, "rectTransform");
    for (const char* f : {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"})
        EXPECT_NE(rect->fields->FindField(f), nullptr) << f;
    // A colour block is a record of its own.
    const FieldInfo* colors = registry.FindByName("Button")->fields->FindField("colors");
    // The field's type has a field table itself, so a lookup can go on from "colors" to a single
    // colour within it.
    EXPECT_NE(colors->type().FindField("pressedColor"), nullptr);
}

// Sets fields of several types, then copies through the registry entry, not through Text itself.
TEST(RegisterUi, CopyingATextCopiesWhatATemplateSets) {
    UiScene s;
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    auto* a = s.Add("A", 0, 0, 10, 10)->AddComponent<Text>();
    auto* b = s.Add("B", 0, 0, 10, 10)->AddComponent<Text>();
    a->text = "Bug正在瑟瑟发抖！: ";
    a->fontSize = 48;
    a->alignment = TextAnchor::LowerRight;
    a->SetColor(Color(1, 0, 0, 1));
    a->raycastTarget = false;
    a->font = TestFont();
    // The source comes first and the target second; b is changed and a is only compared against.
    registry.FindByName("Text")->CopyFields(*a, *b, nullptr);
    EXPECT_EQ(b->text, a->text);
    EXPECT_EQ(b->fontSize, 48);
    EXPECT_EQ(b->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(b->color(), Color(1, 0, 0, 1));
    EXPECT_FALSE(b->raycastTarget);
    // Both texts must end up with the same font, not with a duplicate of it.
    EXPECT_EQ(b->font, a->font) << "fonts are shared assets";
}

}  // namespace
}  // namespace engine::test
