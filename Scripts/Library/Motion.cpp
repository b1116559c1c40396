/*
 * Reads the reduced-motion flag from the current world's settings store, giving false without a
 * world or store.
 */
#include "Library/Motion.h"

#include "Engine/core/World.h"
#include "Library/SettingsStore.h"

namespace game {

bool ReducedMotion() {
    engine::World* world = engine::World::Current();
    SettingsStore* settings = world ? world->Find<SettingsStore>() : nullptr;
    return settings && settings->current().reducedMotion;
}

}  // namespace game
