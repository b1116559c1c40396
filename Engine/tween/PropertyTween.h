#pragma once
// Making a tween of one property of a component: the building block of every typed tween.
//
//     struct SpriteAlpha {
//         using Target = SpriteRenderer;
//         using Value = float;
//         static float Get(const SpriteRenderer& s) { return s.color().a; }
//         static void Set(SpriteRenderer& s, float a) { Color c = s.color(); c.a = a; s.SetColor(c); }
//     };
//     Tween t = MakePropertyTween<SpriteAlpha>(sprite, 0.0f, 1.0f);
//
// The tween starts from the property's value when it first moves, and goes to `to` along
// OutQuad unless another curve is set. It is made on the target's world, and ends with the
// target.
#include <memory>

#include "Engine/core/World.h"
#include "Engine/tween/Tween.h"
#include "Engine/tween/TweenService.h"
#include "Engine/tween/Tweener.h"

namespace engine {

template <class TAccess>
Tween MakePropertyTween(typename TAccess::Target* target, typename TAccess::Value to, float duration) {
    if (!IsAlive(target)) return {};
    auto& service = target->world().template Get<TweenService>();
    return service.Create(std::make_unique<tween_detail::PropertyTweener<TAccess>>(target, to, duration));
}

}  // namespace engine
