#pragma once
// A prop on a springy stem standing on an anchor: drag it within reach, let go, and it bounces
// along the stem and sways back upright, always turned away from the anchor. Integrated here at
// each physics step; the 2D body only lends its mass (its gravity is switched off).
#include <string_view>
#include <tuple>

#include "Engine/audio/AudioSource.h"
#include "Engine/physics/Rigidbody2D.h"
#include "ProjectBase/EngineApi.h"

namespace game {

class Ymove : public Component {
public:
    static constexpr std::string_view kTypeName = "Ymove";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<Transform> targetObject;  // the anchor: its live position is the swing centre
    Handle<Rigidbody2D> rb;          // supplies the mass
    Handle<AudioSource> audio;       // played at each release
    Vector3 v;                       // velocity of the spring motion
    Vector3 bottom;                  // the anchor's position at start: the spring's fixed end
    float k = 0;                     // spring constant
    float L = 0;                     // rest length (height above the anchor at start)
    float limit = 0;                 // drag reach around oriPosition
    Vector3 oriPosition;             // centre of the drag reach
    float aS = 0;                    // per-step damping of v
    float aR = 0;                    // per-step damping of ow
    float g = 10000.8f;              // strength of the swing law: the constructor's, no editor field
    float ow = 0;                    // swing velocity: the turn per step is time * ow * 0.5 radians
    Vector3 rotateAxi;               // swing axis; its sign tells the start side of the anchor
    float time = 0;                  // the physics step length
    bool start = false;              // true while the prop moves freely

    void Start() override;
    void FixedUpdate() override;
    // Drags the prop, keeping the grab offset, while the button is held and the point is in reach.
    Routine OnMouseDown() override;
    // Lets the prop go with a sound.
    Routine OnMouseUp() override;

    // Whether a dragged position lies within the reach; the boundary counts as inside.
    static bool InReach(Vector3 position, Vector3 centre, float reach) {
        return (position - centre).Magnitude() <= reach;
    }

    static constexpr auto Fields() { return std::tuple{Field("targetObject", &Ymove::targetObject)}; }

private:
    void SpringMove();
    void SpringSwing();
    void Look2D();
    void AddForce(Vector3 force);
};

}  // namespace game
