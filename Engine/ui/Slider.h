#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider; the
// fill rect stretches to the value and the handle sits at it.
#include <string_view>
#include <tuple>

#include "Engine/ui/Selectable.h"
#include "Engine/ui/SlideDirection.h"
#include "Engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    static constexpr std::string_view kTypeName = "Slider";
    const char* TypeName() const override { return "Slider"; }

    using Direction = SlideDirection;
    using SliderEvent = UIEvent<float>;

    SliderEvent onValueChanged;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    float value() const { return _value; }
    // Clamps (and rounds for whole numbers); raises onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void UpdateVisuals(float unscaledDeltaTime, bool groupsInteractable) override;
    bool HandlesEvent(EventTriggerType kind) const override;
    void OnEvent(EventTriggerType kind, BaseEventData& data) override;

    static constexpr auto Fields() {
        return std::tuple_cat(
            Selectable::Fields(),
            std::tuple{Field("fillRect", &Slider::fillRect), Field("handleRect", &Slider::handleRect),
                       Field("direction", &Slider::direction), Field("minValue", &Slider::minValue),
                       Field("maxValue", &Slider::maxValue), Field("wholeNumbers", &Slider::wholeNumbers),
                       Field("value", &Slider::_value)});
    }

private:
    float Clamped(float v) const;
    void SetFromPointer(const PointerEventData& p);
    void PlaceVisuals();
    // The rectangle the pointer is measured against: the handle's or the fill's parent, or the slider.
    const RectTransform* Track() const;
    float _value = 0;
};

}  // namespace engine
