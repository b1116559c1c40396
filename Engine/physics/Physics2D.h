#pragma once
// Game-facing 2D physics queries on the current world.
#include <vector>

#include "Engine/core/Math.h"

namespace engine {

class Collider2D;
class World;

namespace Physics2D {
Vector2 gravity();
void SetGravity(Vector2 g);
// The first enabled collider (in creation order) containing the world point, or null.
Collider2D* OverlapPoint(Vector2 point);
// Every enabled collider containing the world point, in creation order.
std::vector<Collider2D*> OverlapPointAll(Vector2 point);

Collider2D* OverlapPoint(const World& world, Vector2 point);
std::vector<Collider2D*> OverlapPointAll(const World& world, Vector2 point);
}  // namespace Physics2D

}  // namespace engine
