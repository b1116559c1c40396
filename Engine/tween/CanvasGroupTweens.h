#pragma once
// Fade of a UI canvas group's alpha.
#include "Engine/tween/Tween.h"

namespace engine {

class CanvasGroup;

namespace Tweens {

Tween FadeTo(CanvasGroup* group, float alpha, float duration);

}  // namespace Tweens
}  // namespace engine
