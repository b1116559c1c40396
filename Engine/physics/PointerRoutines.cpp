/*
 * Turns presses and releases of button 0 into coroutines on the components of the object hit.
 * Update reads the input state, asks HitTest on a press and keeps the object in a handle until the
 * release. A world without an InputState is skipped, and without a main camera a press hits
 * nothing.
 */
#include "Engine/physics/PointerRoutines.h"

#include <vector>

#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/physics/Collider2D.h"
#include "Engine/render/Camera.h"

namespace engine {

namespace {

enum class Phase { Down, Up };

// Each enabled component's routine starts in turn; the list is taken first because a routine's
// first step may add or destroy components.
void StartRoutines(GameObject* go, Phase phase) {
    std::vector<Handle<Component>> targets;
    for (auto& c : go->components())
        if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& h : targets) {
        Component* c = h.Get();
        // Checked again because a routine started earlier in this loop may have destroyed or
        // disabled the component.
        if (!c || !c->isActiveAndEnabled()) continue;
        c->StartCoroutine(phase == Phase::Down ? c->OnMouseDown() : c->OnMouseUp());
    }
}

}  // namespace

Collider2D* PointerRoutines::HitTest(const World& world, Vector2 screenPoint) {
    const Camera* camera = Camera::MainOf(world);
    if (!camera) return nullptr;
    const CameraProjection view = camera->Projection();
    Collider2D* best = nullptr;
    float bestDepth = 0;
    for (Collider2D* c : world.FindObjectsOfType<Collider2D>()) {
        Vector3 at;
        if (!view.WorldToScreen(c->transform()->position(), at)) continue;  // behind the camera
        // The pointer's world point on the plane of this collider.
        Vector3 p = view.ScreenToWorld({screenPoint.x, screenPoint.y, at.z});
        if (!c->OverlapPoint(static_cast<Vector2>(p))) continue;
        // The <= lets a later collider win a tie: of depths 5, 3 and 3, the third is chosen.
        if (!best || at.z <= bestDepth) {
            best = c;
            bestDepth = at.z;
        }
    }
    return best;
}

void PointerRoutines::Update(World& world) {
    const InputState* input = world.Find<InputState>();
    if (!input) return;
    if (input->GetMouseButtonDown(0)) {
        // Cleared first, so that a press on empty space leaves no earlier object to receive the
        // release.
        _pressed = {};
        if (Collider2D* hit = HitTest(world, input->mousePosition())) {
            _pressed = hit->gameObject();
            StartRoutines(hit->gameObject(), Phase::Down);
        }
    }
    // Not an else: a press and release within one frame start both routines, down first.
    if (input->GetMouseButtonUp(0)) {
        GameObject* go = _pressed.Get();
        // Cleared before the routines start, so they already see pressed() as null.
        _pressed = {};
        if (go && go->activeInHierarchy()) StartRoutines(go, Phase::Up);
    }
}

}  // namespace engine
