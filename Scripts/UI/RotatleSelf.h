#pragma once
// A decoration that keeps turning about its z axis from its first frame on, one full turn per
// rotationDuration seconds, for as long as its object lives.
#include <string_view>
#include <tuple>

#include "Engine/tween/Tween.h"
#include "ProjectBase/EngineApi.h"

namespace game {

// The endless spin of the spinning widgets: stops `running` where it stands, then turns `target`
// from its current angles to (0, 0, 360) in `duration` seconds, linearly, looping without end and
// incrementally, so a target at 0 turns on steadily at 360 / duration degrees per second. The spin
// follows the scaled clock (it stands still while the game is paused) and ends with its target.
// Returns the new spin, which the caller stores in `running` itself.
Tween RestartEndlessSpin(Tween& running, Transform* target, float duration);

class RotatleSelf : public Component {
public:
    static constexpr std::string_view kTypeName = "RotatleSelf";
    const char* TypeName() const override { return kTypeName.data(); }

    void Start() override { StartRotation(); }
    // (Re)starts the spin of this object from its current angle.
    void StartRotation();

    // Nothing of it is set from files: the turn time is fixed.
    static constexpr auto Fields() { return std::tuple{}; }

private:
    float rotationDuration = 6;  // seconds per full turn
    Tween rotationTween;
};

}  // namespace game
