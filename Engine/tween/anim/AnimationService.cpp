/*
 * Advances the registered animation players once per frame, holding them by handle so that a
 * destroyed player reads as null. Playing a clip can run code that adds or removes players, so the
 * pass keeps to slots that stay put and clears the empty ones at its end.
 */
#include "Engine/tween/anim/AnimationService.h"

#include <algorithm>

#include "Engine/core/World.h"
#include "Engine/tween/anim/AnimationPlayer.h"

namespace engine {

void AnimationService::OnLateUpdate(World& world) {
    Update(static_cast<float>(world.time().deltaTime), world.time().frameCount);
}

void AnimationService::Update(float scaledStep, int64_t frame) {
    // Players added meanwhile are past `n`; removed ones are blanked and swept afterwards.
    _updating = true;
    const size_t n = _players.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index each round, because an Add during the pass may reallocate the vector.
        AnimationPlayer* p = _players[i].Get();
        // A player whose _playFrame is this frame waits until the next one for its first step.
        if (p && p->_playFrame != frame) p->Advance(scaledStep);
    }
    _updating = false;
    _players.erase(std::remove_if(_players.begin(), _players.end(), [](const auto& h) { return !h; }),
                   _players.end());
}

void AnimationService::Add(AnimationPlayer* player) {
    Handle<AnimationPlayer> h(player);
    if (std::find(_players.begin(), _players.end(), h) == _players.end()) _players.push_back(h);
}

void AnimationService::Remove(AnimationPlayer* player) {
    Handle<AnimationPlayer> h(player);
    auto it = std::find(_players.begin(), _players.end(), h);
    if (it == _players.end()) return;
    // Erasing during the pass would move later players down a slot, so one would miss its step and
    // the loop would run past the end.
    if (_updating)
        *it = Handle<AnimationPlayer>();
    else
        _players.erase(it);
}

size_t AnimationService::playerCount() const {
    return static_cast<size_t>(
        std::count_if(_players.begin(), _players.end(), [](const auto& h) { return bool(h); }));
}

}  // namespace engine
