#pragma once
// A circle round the object's local offset. It stays round under non-uniform scale: its radius
// grows with the larger of the two scale factors.
#include "Engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    const char* TypeName() const override { return kTypeName.data(); }

    float radius = 0.5f;  // local units

    // Centre and radius in world units.
    Vector2 worldCenter() const;
    float worldRadius() const;
    bool OverlapPoint(Vector2 worldPoint) const override;

    static constexpr std::string_view kTypeName = "CircleCollider2D";
    static constexpr auto Fields() {
        return std::tuple_cat(Collider2D::Fields(), std::tuple{Field("radius", &CircleCollider2D::radius)});
    }
};

}  // namespace engine
