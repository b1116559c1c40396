/*
 * Logs failed saves and collects their reasons in a list held by the current world, created on
 * first use. FailedSaves returns that list itself, so reports made later show through the same
 * reference.
 */
#include "Engine/persist/SaveFailures.h"

#include <algorithm>
#include <memory>

#include "Engine/core/Log.h"
#include "Engine/core/World.h"

namespace engine {

namespace {
struct FailedSaveList {
    std::vector<std::string> reasons;
};

FailedSaveList& ListOf(World& world) {
    std::unique_ptr<FailedSaveList>& slot = world.SingletonSlot<FailedSaveList>();
    if (!slot) slot = std::make_unique<FailedSaveList>();
    return *slot;
}
}  // namespace

void ReportFailedSave(const std::string& logLine, const std::string& reason) {
    // Logged before the world is looked up, so a failure without a current world still reaches the
    // log.
    Debug::LogError(logLine);
    World* world = World::Current();
    if (!world) return;
    std::vector<std::string>& reasons = ListOf(*world).reasons;
    // A store saved after every change fails the same way each time: said once.
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
}

const std::vector<std::string>& FailedSaves(World& world) {
    return ListOf(world).reasons;
}

}  // namespace engine
