/*
 * Flattens the active canvases into lists of nodes, graphics and selectables in drawing order,
 * then uses them for layout, hit tests, visual updates and drawing. Refresh keeps the lists
 * current: a full Rebuild when the structure or a recorded setting changed, or just a new layout
 * of moved subtrees. It runs before events are processed and again before drawing, since handlers
 * may have changed things in between. Graphics are asked to populate at each drawing, so their own
 * content needs no tracking here.
 */
#include "Engine/ui/UIService.h"

#include <algorithm>
#include <typeinfo>

#include "Engine/core/GameObject.h"
#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/render/RenderService.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/CanvasScaler.h"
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
// Also sheds handles whose target is gone, so dead entries do not pile up.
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

// The first active system in the list wins; the others wait until it is disabled or removed.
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

// A snapshot of what can make the flattened lists stale. Services that are absent leave their
// fields at the defaults.
UIService::BuildKey UIService::CurrentKey() const {
    BuildKey k;
    k.structure = _world.structureVersion();
    k.hierarchy = Transform::hierarchyChangeCount();
    if (const ScreenInfo* screen = _world.Find<ScreenInfo>())
        k.width = screen->width, k.height = screen->height;
    if (const InputState* input = _world.Find<InputState>()) {
        k.pointer = input->mousePosition();
        k.pointerHeld = input->GetMouseButton(0);
    }
    return k;
}

// Clears and refills every list, then records the marks and the key that NeedsRebuild compares
// against.
void UIService::Rebuild() {
    ++_rebuilds;
    _elements.clear();
    _selectables.clear();
    _roots.clear();
    _nodes.clear();
    _canvasMarks.clear();
    _groupMarks.clear();
    // Dead handles go first, because the loops below use the pointers without a null test.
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
        // Sorting a later means drawing it on top: an overlay canvas of order 0 still covers a
        // camera canvas of order 5.
        if (ao != bo) return bo;
        return a->sortingOrder < b->sortingOrder;
    });
    const ScreenInfo& screen = _world.Get<ScreenInfo>();
    for (Canvas* c : _roots) {
        // Sizes the root before its tree is walked, since the children are laid out from its
        // rectangle and scale.
        c->ApplyScreen(screen.width, screen.height);
        Walk(*c->rectTransform(), kNoParent, Rect{}, Affine2D{}, GroupState{}, c->scaleFactor());
    }
    // Canvases that are not roots are marked too, so a change to their mode or order is noticed as
    // well.
    for (auto& h : _canvases) {
        const Canvas* c = h.Get();
        const bool root = std::find(_roots.begin(), _roots.end(), c) != _roots.end();
        _canvasMarks.push_back({c, c->renderMode, c->sortingOrder, c->scaleFactor(), root,
                                root ? c->gameObject()->GetComponent<CanvasScaler>() : nullptr});
    }
    // Taken last: laying out may itself have moved transforms and touched the screen service.
    _key = CurrentKey();
    _built = true;
}

// Runs the cheap key comparison first. The marks hold raw pointers, which are followed only once
// the structure is known to be unchanged.
bool UIService::NeedsRebuild() {
    if (!_built) return true;
    const BuildKey now = CurrentKey();
    if (now.structure != _key.structure || now.hierarchy != _key.hierarchy || now.width != _key.width ||
        now.height != _key.height || now.pointer != _key.pointer || now.pointerHeld != _key.pointerHeld)
        return true;
    // Plain fields that no setter reports.
    for (const CanvasMark& m : _canvasMarks)
        if (m.canvas->renderMode != m.renderMode || m.canvas->sortingOrder != m.sortingOrder) return true;
    for (const GroupMark& m : _groupMarks)
        if (m.group->alpha() != m.alpha || m.group->interactable != m.interactable ||
            m.group->blocksRaycasts != m.blocksRaycasts ||
            m.group->ignoreParentGroups != m.ignoreParentGroups)
            return true;
    // A canvas scaler's settings.
    const Vector2 screen{static_cast<float>(now.width), static_cast<float>(now.height)};
    for (const CanvasMark& m : _canvasMarks) {
        if (!m.root) continue;
        // Without an enabled scaler the expected factor is 1, so switching a scaler on or off
        // shows up here as a difference.
        const float scale = m.scaler && m.scaler->enabled() ? m.scaler->ComputeScaleFactor(screen) : 1.0f;
        if (scale != m.scaleFactor) return true;
    }
    return false;
}

// Lays out again only the subtrees whose transform changed since its stamp, and returns false when
// that is not enough and a rebuild is needed.
bool UIService::RelayoutMoved() {
    const uint32_t n = static_cast<uint32_t>(_nodes.size());
    // Checked before anything is modified: a root gets its size and scale from ApplyScreen, which
    // only Rebuild calls.
    for (uint32_t i = 0; i < n; ++i)
        if (_nodes[i].parent == kNoParent && _nodes[i].rt->changedAt() != _nodes[i].stamp) return false;
    for (uint32_t i = 0; i < n;) {
        if (_nodes[i].rt->changedAt() == _nodes[i].stamp) {
            ++i;
            continue;
        }
        // The moved node and everything under it, in walk order, so parents come first.
        ++_relayouts;
        // A subtree is a contiguous run of nodes: if node 2 has end 5, nodes 2, 3 and 4 are laid
        // out again.
        const uint32_t end = _nodes[i].end;
        for (uint32_t j = i; j < end; ++j) {
            Node& node = _nodes[j];
            const bool root = node.parent == kNoParent;
            const Rect parentRect = root ? Rect{} : _nodes[node.parent].rect;
            const Affine2D parentWorld = root ? Affine2D{} : _nodes[node.parent].world;
            node.rect = node.rt->LayoutIn(parentRect);
            node.world = parentWorld * node.rt->localAffine();
            // Read after LayoutIn, so a change made by the layout itself is not taken for a new
            // move.
            node.stamp = node.rt->changedAt();
            // Only the node's own graphics are in this range. Their alpha and blocking stay as
            // they were, since group changes go through Rebuild.
            for (uint32_t e = node.firstElement; e < node.elementEnd; ++e) {
                _elements[e].world = node.world;
                _elements[e].rect = node.rect;
            }
        }
        // Everything up to end has a fresh stamp, so the scan goes on behind it.
        i = end;
    }
    return true;
}

void UIService::Refresh() {
    // The order matters: RelayoutMoved trusts the stored nodes, so it may run only when no rebuild
    // is due.
    if (NeedsRebuild() || !RelayoutMoved()) Rebuild();
}

// Visits depth first, adding a parent before its children, so children draw over it. The group
// state is passed by value, which keeps one branch's groups from reaching its siblings.
void UIService::Walk(RectTransform& rt, uint32_t parent, const Rect& parentRect, const Affine2D& parentWorld,
                     GroupState group, float scale) {
    GameObject* go = rt.gameObject();
    // An inactive object hides its whole subtree, as its children are never visited.
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    Rect rect = rt.LayoutIn(parentRect);
    Affine2D world = parentWorld * rt.localAffine();
    // An index rather than a reference, because the recursion below grows _nodes and may move its
    // storage.
    const auto self = static_cast<uint32_t>(_nodes.size());
    _nodes.push_back(
        {&rt, rt.changedAt(), parent, 0, static_cast<uint32_t>(_elements.size()), 0, rect, world});

    const UiParts& parts = rt.uiParts();
    // Groups first: a group covers the graphics of its own object too.
    for (CanvasGroup* g : parts.groups())
        if (g->IsAlive() && g->enabled()) {
            group = group.Under(g);
            _groupMarks.push_back({g, g->alpha(), g->interactable, g->blocksRaycasts, g->ignoreParentGroups});
        }
    for (Graphic* g : parts.graphics())
        if (g->IsAlive() && g->enabled())
            _elements.push_back({g, world, rect, group.alpha, scale, group.blocksRaycasts});
    // Closed before the children are walked, so their graphics stay out of this node's range.
    _nodes[self].elementEnd = static_cast<uint32_t>(_elements.size());
    for (Selectable* s : parts.selectables())
        if (s->IsAlive() && s->enabled()) _selectables.push_back({s, group.interactable});
    for (Transform* child : rt.children())
        if (child->isRectTransform())
            Walk(*static_cast<RectTransform*>(child), self, rect, world, group, scale);
    // Set after the recursion, when the last descendant has been added.
    _nodes[self].end = static_cast<uint32_t>(_nodes.size());
}

// Goes backwards through the drawing order, so the first hit is the topmost graphic. The point is
// brought into each element's local space for the test, and the element's index is returned with
// the hit.
RaycastResult UIService::RaycastTop(Vector2 p) const {
    for (size_t i = _elements.size(); i-- > 0;) {
        const Element& e = _elements[i];
        if (!e.groupsBlock || !e.graphic->IsAlive() || !e.graphic->raycastTarget) continue;
        if (e.graphic->HitTest(e.world.Inverse().Apply(p), e.rect))
            return {e.graphic->gameObject(), p, static_cast<int>(i)};
    }
    return {};
}

// Same tests as RaycastTop without stopping, so the results run from topmost to bottommost.
std::vector<RaycastResult> UIService::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> out;
    for (size_t i = _elements.size(); i-- > 0;) {
        const Element& e = _elements[i];
        if (!e.groupsBlock || !e.graphic->IsAlive() || !e.graphic->raycastTarget) continue;
        if (e.graphic->HitTest(e.world.Inverse().Apply(p), e.rect))
            out.push_back({e.graphic->gameObject(), p, static_cast<int>(i)});
    }
    return out;
}

// Reads the transform directly instead of the flattened lists, so it also works for objects that
// are not in them.
std::optional<Vector2> UIService::ScreenCenterOf(const GameObject& go) {
    auto* rt = dynamic_cast<const RectTransform*>(go.transform());
    if (!rt) return std::nullopt;
    return rt->worldAffine().Apply(rt->rect().center());
}

void UIService::OnPreUpdate(World& world) {
    Refresh();
    // Events come before the visual updates, so a widget's new state shows in the same frame.
    if (EventSystem* es = eventSystem()) es->Process(*this, world.Get<InputState>());
    auto dt = static_cast<float>(world.time().unscaledDeltaTime);
    for (auto& [s, groupsAllow] : _selectables)
        if (s->IsAlive()) s->UpdateVisuals(dt, groupsAllow);
}

void UIService::AppendTo(DrawList& list) {
    Refresh();
    UIDrawContext ctx;
    ctx.list = &list;
    ctx.texts = &_texts;
    ctx.defaultFont = _defaultFont;
    // List order is drawing order; later elements cover earlier ones.
    for (const Element& e : _elements) {
        ctx.world = e.world;
        ctx.rect = e.rect;
        ctx.alpha = e.alpha;
        ctx.pixelScale = e.pixelScale;
        e.graphic->Populate(ctx);
    }
}

DrawList& UIService::TargetList() {
    // With a render service the UI is appended to its list; otherwise the service's own list is
    // emptied and sized to the screen.
    if (auto* rs = _world.Find<RenderService>()) return rs->drawList();
    const ScreenInfo& screen = _world.Get<ScreenInfo>();
    _ownList.Clear();
    _ownList.width = screen.width;
    _ownList.height = screen.height;
    return _ownList;
}

void UIService::OnRender(World& world) {
    // While drawing is switched off the text cache does not age either, so its runs survive the
    // pause.
    if (const RenderService* render = world.Find<RenderService>(); render && !render->drawing) return;
    AppendTo(TargetList());
    // Must follow AppendTo, which renews the texts' hold on the runs they show.
    _texts.EndFrame();
}

}  // namespace engine
