/*
 * Maps each kind of UI event to the name of its enumerator, as a view of a string literal that
 * stays valid for the whole run.
 */
#include "Engine/ui/EventData.h"

namespace engine {

std::string_view EventTriggerTypeName(EventTriggerType kind) {
    // The switch has no default case, so a compiler that checks enum switches can warn when a new
    // kind is added without a name here.
    switch (kind) {
        case EventTriggerType::PointerEnter:
            return "PointerEnter";
        case EventTriggerType::PointerExit:
            return "PointerExit";
        case EventTriggerType::PointerDown:
            return "PointerDown";
        case EventTriggerType::PointerUp:
            return "PointerUp";
        case EventTriggerType::PointerClick:
            return "PointerClick";
        case EventTriggerType::Drag:
            return "Drag";
        case EventTriggerType::Drop:
            return "Drop";
        case EventTriggerType::Scroll:
            return "Scroll";
        case EventTriggerType::UpdateSelected:
            return "UpdateSelected";
        case EventTriggerType::Select:
            return "Select";
        case EventTriggerType::Deselect:
            return "Deselect";
        case EventTriggerType::Move:
            return "Move";
        case EventTriggerType::InitializePotentialDrag:
            return "InitializePotentialDrag";
        case EventTriggerType::BeginDrag:
            return "BeginDrag";
        case EventTriggerType::EndDrag:
            return "EndDrag";
        case EventTriggerType::Submit:
            return "Submit";
        case EventTriggerType::Cancel:
            return "Cancel";
    }
    // Reached only by a value outside the enumerators, such as an integer cast to the type.
    return "Unknown";
}

}  // namespace engine
