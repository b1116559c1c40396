#pragma once
// Fades of world renderers: a sprite renderer's colour alpha, and the alpha of a renderer's own
// material colour "_Color".
#include "Engine/tween/Tween.h"

namespace engine {

class SpriteRenderer;
class Renderer;

namespace Tweens {

// The alpha of the sprite renderer's colour; red, green and blue stay free for other tweens.
Tween FadeTo(SpriteRenderer* sprite, float alpha, float duration);
// The alpha of the renderer's material colour "_Color" (added as white when the material has
// none).
Tween FadeMaterialTo(Renderer* renderer, float alpha, float duration);

}  // namespace Tweens
}  // namespace engine
