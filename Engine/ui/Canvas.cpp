/*
 * Fits a root canvas to the screen and registers enabled canvases with the UIService. Awake
 * applies the screen size once, before any layout asks for the rect; later changes need another
 * ApplyScreen call. Nested canvases register too, but Awake leaves their rects alone.
 */
#include "Engine/ui/Canvas.h"

#include "Engine/core/GameObject.h"
#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/ui/CanvasScaler.h"
#include "Engine/ui/RectTransform.h"
#include "Engine/ui/UIService.h"

namespace engine {

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(gameObject()->transform());
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent, and disabled canvases do not count: below a disabled
    // canvas, a nested one is a root.
    for (Transform* t = gameObject()->transform()->parent(); t; t = t->parent())
        for (auto* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

void Canvas::ApplyScreen(int width, int height) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screen) : 1.0f;
    _scaleFactor = s;
    // Each property is set only when it differs, so a repeated call with the same screen and scale
    // calls no setter.
    if (rt->anchorMin() != Vector2::Zero()) rt->SetAnchorMin(Vector2::Zero());
    if (rt->anchorMax() != Vector2::Zero()) rt->SetAnchorMax(Vector2::Zero());
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    // Size times scale gives the screen again: a 540x960 screen with a factor of 0.5 gets a
    // 1080x1920 rect, centred at (270, 480).
    Vector2 size = screen / s;
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    // The root has no rect parent, so its anchored position is its local position.
    Vector2 centre = screen * 0.5f;
    if (rt->anchoredPosition() != centre) rt->SetAnchoredPosition(centre);
    if (rt->localScale() != Vector3(s, s, s)) rt->SetLocalScale({s, s, s});
    if (rt->localRotation() != Quaternion::Identity()) rt->SetLocalRotation(Quaternion::Identity());
}

void Canvas::Awake() {
    const ScreenInfo& screen = world().Get<ScreenInfo>();
    if (isRootCanvas()) ApplyScreen(screen.width, screen.height);
}

void Canvas::OnEnable() {
    world().Get<UIService>().AddCanvas(this);
}

void Canvas::OnDisable() {
    // Find may return null, and then there is no list to leave.
    if (auto* ui = world().Find<UIService>()) ui->RemoveCanvas(this);
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::Current()) w->Get<UIService>().Rebuild();
}

}  // namespace engine
