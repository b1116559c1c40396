#include "Engine/ui/UIService.h"

#include <algorithm>
#include <typeinfo>

#include "Engine/core/GameObject.h"
#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/render/RenderService.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/EventSystem.h"
#include "Engine/ui/Graphic.h"
#include "Engine/ui/InputField.h"
#include "Engine/ui/RectTransform.h"
#include "Engine/ui/Selectable.h"

namespace engine {

namespace {
template <class T>
void AddUnique(std::vector<Handle<T>>& list, T* item) {
    for (auto& h : list)
        if (h.Get() == item) return;
    list.emplace_back(item);
}
template <class T>
void RemoveItem(std::vector<Handle<T>>& list, T* item) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Handle<T>& h) { return !h || h.Get() == item; }),
        list.end());
}
}  // namespace

UIService::UIService(World& world) : _world(world) {
    world.Get<RenderService>();
}

void UIService::AddCanvas(Canvas* c) {
    AddUnique(_canvases, c);
}
void UIService::RemoveCanvas(Canvas* c) {
    RemoveItem(_canvases, c);
}
void UIService::AddEventSystem(EventSystem* es) {
    AddUnique(_eventSystems, es);
}
void UIService::RemoveEventSystem(EventSystem* es) {
    RemoveItem(_eventSystems, es);
}

EventSystem* UIService::eventSystem() const {
    for (auto& h : _eventSystems)
        if (EventSystem* es = h.Get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

bool UIService::textInputWanted() const {
    EventSystem* es = eventSystem();
    GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
    if (!sel) return false;
    auto* field = sel->GetComponent<InputField>();
    return field && field->isFocused();
}

void UIService::Rebuild() {
    _elements.clear();
    _selectables.clear();
    _roots.clear();
    _canvases.erase(
        std::remove_if(_canvases.begin(), _canvases.end(), [](const Handle<Canvas>& h) { return !h; }),
        _canvases.end());
    for (auto& h : _canvases) {
        Canvas* c = h.Get();
        if (c->isActiveAndEnabled() && c->rectTransform() && c->isRootCanvas()) _roots.push_back(c);
    }
    // Overlay canvases over camera ones, then by sorting order; ties keep their enabling order.
    std::stable_sort(_roots.begin(), _roots.end(), [](const Canvas* a, const Canvas* b) {
        bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay,
             bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return bo;
        return a->sortingOrder < b->sortingOrder;
    });
    const ScreenInfo& screen = _world.Get<ScreenInfo>();
    for (Canvas* c : _roots) {
        c->ApplyScreen(screen.width, screen.height);
        Walk(*c->rectTransform(), Rect{}, Affine2D{}, GroupState{}, c->scaleFactor());
    }
}

void UIService::Walk(RectTransform& rt, const Rect& parentRect, const Affine2D& parentWorld, GroupState group,
                     float scale) {
    GameObject* go = rt.gameObject();
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    Rect rect = rt.LayoutIn(parentRect);
    Affine2D world = parentWorld * rt.localAffine();

    const UiParts& parts = rt.uiParts();
    // Groups first: a group covers the graphics of its own object too.
    for (CanvasGroup* g : parts.groups())
        if (g->IsAlive() && g->enabled()) group = group.Under(g);
    for (Graphic* g : parts.graphics())
        if (g->IsAlive() && g->enabled())
            _elements.push_back(
                {g, world, rect, group.alpha, scale, g->raycastTarget && group.blocksRaycasts});
    for (Selectable* s : parts.selectables())
        if (s->IsAlive() && s->enabled()) _selectables.push_back({s, group.interactable});
    // The exact-type test first: it is the usual case and much cheaper than a cast.
    for (Transform* child : rt.children())
        if (typeid(*child) == typeid(RectTransform))
            Walk(*static_cast<RectTransform*>(child), rect, world, group, scale);
        else if (auto* rc = dynamic_cast<RectTransform*>(child))
            Walk(*rc, rect, world, group, scale);
}

RaycastResult UIService::RaycastTop(Vector2 p) const {
    for (size_t i = _elements.size(); i-- > 0;) {
        const Element& e = _elements[i];
        if (!e.raycast || !e.graphic->IsAlive()) continue;
        if (e.graphic->HitTest(e.world.Inverse().Apply(p), e.rect))
            return {e.graphic->gameObject(), p, static_cast<int>(i)};
    }
    return {};
}

std::vector<RaycastResult> UIService::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> out;
    for (size_t i = _elements.size(); i-- > 0;) {
        const Element& e = _elements[i];
        if (!e.raycast || !e.graphic->IsAlive()) continue;
        if (e.graphic->HitTest(e.world.Inverse().Apply(p), e.rect))
            out.push_back({e.graphic->gameObject(), p, static_cast<int>(i)});
    }
    return out;
}

std::optional<Vector2> UIService::ScreenCenterOf(const GameObject& go) {
    auto* rt = dynamic_cast<const RectTransform*>(go.transform());
    if (!rt) return std::nullopt;
    return rt->worldAffine().Apply(rt->rect().center());
}

void UIService::OnPreUpdate(World& world) {
    Rebuild();
    if (EventSystem* es = eventSystem()) es->Process(*this, world.Get<InputState>());
    auto dt = static_cast<float>(world.time().unscaledDeltaTime);
    for (auto& [s, groupsAllow] : _selectables)
        if (s->IsAlive()) s->UpdateVisuals(dt, groupsAllow);
}

void UIService::AppendTo(DrawList& list) {
    Rebuild();
    UIDrawContext ctx;
    ctx.list = &list;
    ctx.texts = &_texts;
    ctx.defaultFont = _defaultFont;
    for (const Element& e : _elements) {
        ctx.world = e.world;
        ctx.rect = e.rect;
        ctx.alpha = e.alpha;
        ctx.pixelScale = e.pixelScale;
        e.graphic->Populate(ctx);
    }
}

DrawList& UIService::TargetList() {
    if (auto* rs = _world.Find<RenderService>()) return rs->drawList();
    const ScreenInfo& screen = _world.Get<ScreenInfo>();
    _ownList.Clear();
    _ownList.width = screen.width;
    _ownList.height = screen.height;
    return _ownList;
}

void UIService::OnRender(World& world) {
    if (const RenderService* render = world.Find<RenderService>(); render && !render->drawing) return;
    AppendTo(TargetList());
    _texts.EndFrame();
}

}  // namespace engine
