/*
 * Looks up the rect transform by a cast, giving null without an object too.
 */
#include "Engine/ui/UIComponent.h"

#include "Engine/core/GameObject.h"
#include "Engine/ui/RectTransform.h"

namespace engine {

RectTransform* UIComponent::rectTransform() const {
    return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

}  // namespace engine
