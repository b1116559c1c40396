#pragma once
// Registers the spring props (Ymove, FireQianago, test) by the names scene and template files use.
#include "Engine/core/ComponentRegistry.h"
#include "ProjectBase/EngineApi.h"

namespace game {

void RegisterServiceComponents(ComponentRegistry& registry);

}  // namespace game
