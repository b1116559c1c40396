#pragma once
// An add-on for a spring pendulum: at the third release the prop is shot away at a fixed
// velocity, its spring is switched off and a child object is hidden.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "Engine/physics/Rigidbody2D.h"
#include "ProjectBase/EngineApi.h"
#include "Ymove.h"

namespace game {

class FireQianago : public Component {
public:
    static constexpr std::string_view kTypeName = "FireQianago";
    const char* TypeName() const override { return kTypeName.data(); }

    int32_t click = 0;         // releases counted
    Handle<Rigidbody2D> rb;    // receives the launch velocity
    Handle<Ymove> move;        // switched off at launch
    Handle<GameObject> child;  // hidden at launch

    void Start() override;
    // After the third release, and at every physics step from then on.
    void FixedUpdate() override;
    Routine OnMouseUp() override;

    static constexpr auto Fields() { return std::tuple{Field("child", &FireQianago::child)}; }
};

}  // namespace game
