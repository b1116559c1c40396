#pragma once
// The 2D physics of a world: moves the bodies on each physics step and starts the pointer
// routines of pressed objects before each frame's Update.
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
};

}  // namespace engine
