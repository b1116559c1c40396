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

    // Bodies join when enabled on an active object and leave when disabled or destroyed, so
    // the step never searches the scene for them.
    void AddBody(class Rigidbody2D* body);
    void RemoveBody(class Rigidbody2D* body);
    const std::vector<class Rigidbody2D*>& bodies() const { return _bodies; }

private:
    PointerRoutines _pointer;
    std::vector<class Rigidbody2D*> _bodies;  // the world's enabled bodies, in the order they came
};

}  // namespace engine
