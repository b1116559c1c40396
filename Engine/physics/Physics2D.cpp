/*
 * Answers gravity and point queries from a world's physics service and colliders. The overloads
 * without a world argument forward to the current world, and give null or an empty list when there
 * is none.
 */
#include "Engine/physics/Physics2D.h"

#include "Engine/core/World.h"
#include "Engine/physics/Collider2D.h"
#include "Engine/physics/Physics2DService.h"

namespace engine::Physics2D {

Vector2 gravity() {
    World* w = World::Current();
    const Physics2DService* s = w ? w->Find<Physics2DService>() : nullptr;
    // With no world or no service, the default is read from a temporary service.
    return s ? s->gravity : Physics2DService{}.gravity;
}

void SetGravity(Vector2 g) {
    if (World* w = World::Current()) w->Get<Physics2DService>().gravity = g;
}

Collider2D* OverlapPoint(const World& world, Vector2 point) {
    // Stops at the first hit, so depth plays no part here, unlike in PointerRoutines::HitTest.
    for (Collider2D* c : world.FindObjectsOfType<Collider2D>())
        if (c->OverlapPoint(point)) return c;
    return nullptr;
}

std::vector<Collider2D*> OverlapPointAll(const World& world, Vector2 point) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : world.FindObjectsOfType<Collider2D>())
        if (c->OverlapPoint(point)) out.push_back(c);
    return out;
}

Collider2D* OverlapPoint(Vector2 point) {
    World* w = World::Current();
    return w ? OverlapPoint(*w, point) : nullptr;
}

std::vector<Collider2D*> OverlapPointAll(Vector2 point) {
    World* w = World::Current();
    return w ? OverlapPointAll(*w, point) : std::vector<Collider2D*>{};
}

}  // namespace engine::Physics2D
