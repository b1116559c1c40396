#pragma once
// Registers the render components (SpriteRenderer, Camera) by their type names.
#include "Engine/core/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
