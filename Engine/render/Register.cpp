/*
 * Makes the sprite renderer, line renderer and camera known to a component registry, each under
 * its own class's kTypeName.
 */
#include "Engine/render/Register.h"

#include "Engine/render/LineRenderer.h"

#include "Engine/render/Camera.h"
#include "Engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<SpriteRenderer>(SpriteRenderer::kTypeName);
    registry.Register<LineRenderer>(LineRenderer::kTypeName);
    registry.Register<Camera>(Camera::kTypeName);
}

}  // namespace engine
