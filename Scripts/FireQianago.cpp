#include "FireQianago.h"

#include "Engine/input/Input.h"

namespace game {

void FireQianago::Start() {
    rb = Handle<Rigidbody2D>(GetComponent<Rigidbody2D>());
    move = Handle<Ymove>(GetComponent<Ymove>());
}

void FireQianago::FixedUpdate() {
    if (click <= 2) return;
    if (move) move->SetEnabled(false);
    // Up, plus half of right, at 120 units per second: (60, 120). Imposed again at every step.
    if (rb) rb->velocity = (Vector2(0, 1) + Vector2(1, 0) * 0.5f) * 120;
    if (child) child->SetActive(false);
}

Routine FireQianago::OnMouseUp() {
    if (!Input::GetMouseButtonUp(0)) co_return;
    ++click;
    co_await NextFixedStep{};
}

}  // namespace game
