#pragma once
// The 2D physics of a world: moves the bodies on each physics step and starts the pointer
// routines of pressed objects before each frame's Update.
#include <vector>

#include "Engine/core/Math.h"
#include "Engine/core/Service.h"
#include "Engine/physics/PointerRoutines.h"

namespace engine {

class Physics2DService : public Service {
public:
    Vector2 gravity{0, -9.81f};

    void OnFixedStep(World& world) override;
    void OnPreUpdate(World& world) override;

    PointerRoutines& pointer() { return _pointer; }

private:
    PointerRoutines _pointer;
    std::vector<class Rigidbody2D*> _bodies;  // the world's enabled bodies
    uint64_t _bodiesVersion = 0;              // the world's structure version they were found at
};

}  // namespace engine
