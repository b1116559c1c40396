#pragma once
// A simpler spring prop: it stands on a spring above the object named "Bottom1", follows the
// pointer anywhere while dragged, and bounces once the primary button is released anywhere.
// Integrated each frame with a constant upward force; no swing, no turning, no reach limit.
#include <string_view>
#include <tuple>

#include "Engine/physics/Rigidbody2D.h"
#include "ProjectBase/EngineApi.h"

namespace game {

class test : public Component {
public:
    static constexpr std::string_view kTypeName = "test";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<Rigidbody2D> rb;  // supplies the mass
    Vector3 v;               // velocity of the spring motion
    Vector3 bottom;          // the anchor's position at start
    float k = 0;             // spring constant
    float L = 0;             // rest length
    float a = 0;             // per-frame damping of v
    bool start = false;      // true while the prop moves freely

    void Start() override;
    void Update() override;
    Routine OnMouseDown() override;

    static constexpr auto Fields() { return std::tuple{}; }

private:
    void SpringMove();
    void AddForce(Vector3 force);

    bool _anchored = false;  // false without an object named "Bottom1": the prop keeps still
};

}  // namespace game
