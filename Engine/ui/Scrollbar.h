#pragma once
// A handle of a given size (0..1 of the track) that slides along its track; value 0..1 is the
// handle's place, optionally in a number of steps.
#include <string_view>
#include <tuple>

#include "Engine/ui/Selectable.h"
#include "Engine/ui/SlideDirection.h"
#include "Engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Scrollbar : public Selectable {
public:
    static constexpr std::string_view kTypeName = "Scrollbar";
    const char* TypeName() const override { return "Scrollbar"; }

    using Direction = SlideDirection;
    using ScrollEvent = UIEvent<float>;

    ScrollEvent onValueChanged;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // The handle's length as a part of the track.
    float size = 0.2f;
    // More than 1: the value snaps to that many evenly spaced places.
    int numberOfSteps = 0;

    float value() const { return _value; }
    // Clamps to 0..1 (and snaps to the steps); raises onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void UpdateVisuals(float unscaledDeltaTime, bool groupsInteractable) override;
    bool HandlesEvent(EventTriggerType kind) const override;
    void OnEvent(EventTriggerType kind, BaseEventData& data) override;

    static constexpr auto Fields() {
        return std::tuple_cat(
            Selectable::Fields(),
            std::tuple{Field("handleRect", &Scrollbar::handleRect), Field("direction", &Scrollbar::direction),
                       Field("size", &Scrollbar::size), Field("numberOfSteps", &Scrollbar::numberOfSteps),
                       Field("value", &Scrollbar::_value)});
    }

private:
    float Snapped(float v) const;
    void SetFromPointer(const PointerEventData& p);
    void PlaceHandle();
    float _value = 0;
};

}  // namespace engine
