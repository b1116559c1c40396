#pragma once
// Advances the world's enabled animation players once a frame after the routines.
#include <cstdint>
#include <vector>

#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"

namespace engine {

class AnimationPlayer;
class World;

class AnimationService : public Service {
public:
    void OnLateUpdate(World& world) override;
    void Update(float scaledStep, int64_t frame);

    void Add(AnimationPlayer* player);
    void Remove(AnimationPlayer* player);
    size_t playerCount() const;

private:
    std::vector<Handle<AnimationPlayer>> _players;
    bool _updating = false;
};

}  // namespace engine
