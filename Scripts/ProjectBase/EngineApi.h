#pragma once
// What the game's code sees of the engine: the engine's own API, nothing of its backends.
// Everything in namespace game reads engine names unqualified.
#include "Engine/core/Callback.h"
#include "Engine/core/Format.h"
#include "Engine/core/GameObject.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Log.h"
#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "Engine/core/Reflection.h"
#include "Engine/core/Screen.h"
#include "Engine/core/Time.h"
#include "Engine/core/World.h"
#include "Engine/routine/Routine.h"

namespace game {
using namespace engine;
}  // namespace game
