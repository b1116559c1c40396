#pragma once
// Base of the widgets the pointer and keyboard work: an interactable switch, the colour tint
// of its target graphic by state (normal, highlighted, pressed, selected, disabled), and the
// pointer bookkeeping that the states come from.
#include <string_view>
#include <tuple>

#include "Engine/core/Handle.h"
#include "Engine/core/Math.h"
#include "Engine/core/Reflection.h"
#include "Engine/ui/Graphic.h"
#include "Engine/ui/UIComponent.h"

namespace engine {

class EventSystem;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // unscaled seconds

    static constexpr auto Fields() {
        return std::tuple{Field("normalColor", &ColorBlock::normalColor),
                          Field("highlightedColor", &ColorBlock::highlightedColor),
                          Field("pressedColor", &ColorBlock::pressedColor),
                          Field("selectedColor", &ColorBlock::selectedColor),
                          Field("disabledColor", &ColorBlock::disabledColor),
                          Field("colorMultiplier", &ColorBlock::colorMultiplier),
                          Field("fadeDuration", &ColorBlock::fadeDuration)};
    }
};

class Selectable : public UIComponent {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic that shows the state; null: the graphic on the widget's own object.
    Handle<Graphic> targetGraphic;

    // The widget's own switch, every canvas group above it, and its object active and the
    // component enabled.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // Makes this the event system's selected object.
    void Select();

    // Run once a frame by the UI pass, on unscaled time, with what the canvas groups above say:
    // moves the tint towards the state's colour.
    virtual void UpdateVisuals(float unscaledDeltaTime, bool groupsInteractable);

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnEvent(EventTriggerType kind, BaseEventData& data) override;
    void OnDisable() override;

    static constexpr auto Fields() {
        return std::tuple{Field("interactable", &Selectable::interactable),
                          Field("transition", &Selectable::transition), Field("colors", &Selectable::colors),
                          Field("targetGraphic", &Selectable::targetGraphic)};
    }

protected:
    Graphic* stateGraphic() const;
    EventSystem* eventSystem() const;
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }

private:
    Color StateColor(SelectionState s) const;
    SelectionState StateGiven(bool interactableNow) const;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    // The tint fade in progress.
    bool _tintStarted = false;
    Color _tintFrom, _tintTo;
    float _tintElapsed = 0;
};

// A pointer event's data, when it is one (the event system sends pointer kinds with it).
PointerEventData* AsPointerEvent(BaseEventData& data);

}  // namespace engine
