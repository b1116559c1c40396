/*
 * Ties beat events on the bus to lists of animation handles. Registering and unregistering keep
 * the map and the bus in step, so each beat value with a list has one listener, and a beat event
 * then walks that list and plays it. Handles do not own the animations, so one may be destroyed
 * while still listed.
 */
#include "Game/AnimationEventSystem.h"

#include <algorithm>

#include "ProjectBase/Events/EventsManager.h"

namespace game {

std::string AnimationEventSystem::GetEventName(int32_t beatValue) {
    return "Beat_Event_" + std::to_string(beatValue);
}

void AnimationEventSystem::RegisterAnimation(int32_t beatValue, DTAnim* dtAnim) {
    if (!engine::IsAlive(dtAnim)) return;
    auto entry = registrations.find(beatValue);
    if (entry == registrations.end()) {
        entry = registrations.emplace(beatValue, std::vector<Handle<DTAnim>>{}).first;
        // Only the first animation under a value subscribes; later ones join the list, so one
        // event does not run the callback twice.
        EventsManager::Instance().AddEventsListener<int32_t>(GetEventName(beatValue), BeatCallback());
    }
    auto& list = entry->second;
    const Handle<DTAnim> anim(dtAnim);
    if (std::find(list.begin(), list.end(), anim) != list.end()) return;
    list.push_back(anim);
}

void AnimationEventSystem::UnregisterAnimation(int32_t beatValue, DTAnim* dtAnim) {
    auto entry = registrations.find(beatValue);
    if (entry == registrations.end()) return;
    auto& list = entry->second;
    const Handle<DTAnim> anim(dtAnim);
    list.erase(std::remove(list.begin(), list.end(), anim), list.end());
    // While others remain the listener stays. Once the list is empty, the entry and the listener
    // go together, so a later registration subscribes afresh.
    if (!list.empty()) return;
    registrations.erase(entry);
    EventsManager::Instance().RemoveListener<int32_t>(GetEventName(beatValue), BeatCallback());
}

void AnimationEventSystem::OnBeatEvent(int32_t beatValue) {
    // The argument picks the list, not the name the event came under. The list is looked up
    // again before each entry: an animation may unregister itself (or others) while it plays.
    for (size_t i = 0;; ++i) {
        auto entry = registrations.find(beatValue);
        if (entry == registrations.end() || i >= entry->second.size()) return;
        // Copied out of the list, because Play may change or erase the list that holds it.
        Handle<DTAnim> anim = entry->second[i];
        // A destroyed animation is passed over but keeps its place.
        if (anim) anim->Play();
    }
}

void AnimationEventSystem::OnDestroy() {
    auto& bus = EventsManager::Instance();
    for (const auto& [beatValue, list] : registrations)
        bus.RemoveListener<int32_t>(GetEventName(beatValue), BeatCallback());
    registrations.clear();
}

std::vector<Handle<DTAnim>> AnimationEventSystem::RegisteredUnder(int32_t beatValue) const {
    auto entry = registrations.find(beatValue);
    return entry == registrations.end() ? std::vector<Handle<DTAnim>>{} : entry->second;
}

}  // namespace game
