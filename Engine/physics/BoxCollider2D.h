#pragma once
// A rectangle in the object's local space: it turns and stretches with the transform.
#include "Engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    const char* TypeName() const override { return kTypeName.data(); }

    Vector2 size{1, 1};  // local units

    bool OverlapPoint(Vector2 worldPoint) const override;

    static constexpr std::string_view kTypeName = "BoxCollider2D";
    static constexpr auto Fields() {
        return std::tuple_cat(Collider2D::Fields(), std::tuple{Field("size", &BoxCollider2D::size)});
    }
};

}  // namespace engine
