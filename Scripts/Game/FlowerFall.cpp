#include "Game/FlowerFall.h"

namespace game {

void FlowerFall::Update() {
    const float dt = Time::deltaTime();
    Transform* t = transform();
    t->SetPosition(t->position() + Vector3{0, -fallSpeed * dt, 0});
    t->Rotate(Vector3{0, 0, rotationSpeed * dt});
    // A flower exactly at the bottom stays.
    if (t->position().y < bottomWorldY) Destroy(gameObject());
}

}  // namespace game
