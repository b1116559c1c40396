/*
 * Makes copies of objects and components, places them and then switches them on. The public
 * overloads differ in the parent and the kind of placement they hand to one local function, which
 * lets an ObjectCopier build the tree, sets the root's transform, logs what could not be copied
 * and restores the active flag last. CounterpartIn then serves the component form of Instantiate,
 * finding on the copy the component that matches the one passed in.
 */
#include "Engine/assets/Instantiate.h"

#include <string>
#include <typeinfo>

#include "Engine/assets/ObjectCopier.h"
#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/World.h"

namespace engine {

namespace {

enum class Placement { Local, World, Given };

GameObject* Copy(GameObject* original, Transform* parent, Placement placement, Vector3 position = {},
                 Quaternion rotation = {}) {
    if (!original || !original->IsAlive()) return nullptr;
    World& world = original->world();
    // A copy made under a template object becomes part of that template.
    const bool intoTemplate = parent && parent->gameObject()->isTemplate();
    ObjectCopier copier(world, world.Get<ComponentRegistry>(),
                        intoTemplate ? GameObject::kTemplateScene : GameObject::kActiveScene);
    Transform* from = original->transform();
    // A live original keeps its place in the world unless told otherwise; a template's root has
    // no world but its own local placement.
    if (placement == Placement::World && original->isTemplate()) placement = Placement::Local;
    // Read before the copy is made, so these values describe the original as the caller saw it.
    Vector3 worldPosition = from->position();
    Quaternion worldRotation = from->rotation();
    Vector3 worldScale = from->lossyScale();
    GameObject* copy = copier.Copy(original, parent, original->name + "(Clone)");
    if (!copy) return nullptr;
    Transform* t = copy->transform();
    if (placement == Placement::World) {
        t->SetPosition(worldPosition);
        t->SetRotation(worldRotation);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        // The local scale is the wanted world scale divided by the parent's, axis by axis: world 2
        // under a parent of 4 gives 0.5. A parent axis of 0 cannot be divided by, so the world
        // value is used as it is.
        t->SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    } else if (placement == Placement::Given) {
        t->SetPosition(position);
        t->SetRotation(rotation);
    }
    if (!copier.skipped().empty()) {
        std::string names;
        for (auto& s : copier.skipped())
            names += (names.empty() ? "" : ", ") + s;
        world.log().Write(LogLevel::Error,
                          "Instantiate '" + original->name + "': not copied (type not registered): " + names);
    }
    // This must stay the last step: a live root has been inactive so far, and its hooks should
    // find the copy already placed.
    copy->SetActive(original->activeSelf());
    return copy;
}

}  // namespace

GameObject* Instantiate(GameObject* original) {
    return Copy(original, nullptr, original && original->isTemplate() ? Placement::Local : Placement::World);
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    return Copy(original, parent, instantiateInWorldSpace ? Placement::World : Placement::Local);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation) {
    return Copy(original, nullptr, Placement::Given, position, rotation);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Copy(original, parent, Placement::Given, position, rotation);
}

namespace detail {

// Gives null when the component's type was not registered, since the copier then left it out.
Component* CounterpartIn(GameObject* copy, const GameObject* original, const Component* component) {
    if (!copy || !original || !component) return nullptr;
    // The n-th component of its type on the original is the n-th of that type on the copy.
    size_t nth = 0;
    for (const auto& c : original->components()) {
        if (c.get() == component) break;
        if (c->IsAlive() && typeid(*c) == typeid(*component)) ++nth;
    }
    // With components A, B, B and the second B asked for, `nth` is 1: the first B on the copy
    // lowers it to 0 and the second is returned. Dead components are not counted on either side,
    // as the copier skips them.
    for (const auto& c : copy->components())
        if (c->IsAlive() && typeid(*c) == typeid(*component) && nth-- == 0) return c.get();
    return nullptr;
}

}  // namespace detail

}  // namespace engine
