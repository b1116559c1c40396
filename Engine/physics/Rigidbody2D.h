#pragma once
// A 2D body that the physics step moves: dynamic bodies under gravity and forces, kinematic
// bodies by their velocity alone, static bodies not at all. Bodies do not collide.
#include <string_view>
#include <tuple>

#include "Engine/core/Component.h"
#include "Engine/core/Math.h"
#include "Engine/core/Reflection.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    const char* TypeName() const override { return kTypeName.data(); }

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;             // kilograms; values below kMinMass count as kMinMass
    float gravityScale = 1;     // multiplies the world gravity
    Vector2 velocity;           // world units per second
    float angularVelocity = 0;  // degrees per second about z, positive counter-clockwise

    static constexpr float kMinMass = 1e-4f;

    // A force (newtons) acts over the next physics step; an impulse changes the velocity now.
    // Only dynamic bodies respond.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    Vector2 position() const;
    // The force gathered for the next step.
    Vector2 pendingForce() const { return _force; }

    // Advances the body by one physics step of `dt` seconds (semi-implicit Euler).
    void Step(float dt, Vector2 gravity);

    // An enabled body on an active object is one the physics step moves.
    void OnEnable() override;
    void OnDisable() override;

    static constexpr std::string_view kTypeName = "Rigidbody2D";
    static constexpr auto Fields() {
        return std::tuple{Field("bodyType", &Rigidbody2D::bodyType), Field("mass", &Rigidbody2D::mass),
                          Field("gravityScale", &Rigidbody2D::gravityScale)};
    }

private:
    float EffectiveMass() const { return mass > kMinMass ? mass : kMinMass; }
    Vector2 _force;
};

}  // namespace engine
