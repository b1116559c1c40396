#pragma once
// Starts the pointer routines of scene objects: OnMouseDown when button 0 goes down over an
// object's collider, OnMouseUp on that same object when the button is released (anywhere).
#include "Engine/core/GameObject.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Math.h"

namespace engine {

class World;
class Collider2D;

class PointerRoutines {
public:
    // Runs once a frame, before the components' Update.
    void Update(World& world);
    // The object pressed and not yet released, or null.
    GameObject* pressed() const { return _pressed.Get(); }

    // The collider under a screen point as the main camera sees it: of several, the one nearest
    // the camera, and of equally near ones the last made.
    static Collider2D* HitTest(const World& world, Vector2 screenPoint);

private:
    Handle<GameObject> _pressed;
};

}  // namespace engine
