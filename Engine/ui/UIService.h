#pragma once
// The UI's part of the frame. Before the components' Update it lays out every active root
// canvas, ray-casts the pointer and lets the event system send its events, then moves the
// widgets' tints; when the frame is drawn it lays out again and appends the canvases' quads
// after the world's sprites.
//
// Layout, raycasts and drawing share one walk: each root canvas, sorted by render mode and
// sortingOrder, then its tree depth first (an object before its children, children in sibling
// order). Every enabled graphic met on the way is one element, in that order; the pointer
// hits the last element under it, so what is drawn on top is hit first.
//
// The walk is kept between frames and made again only when what it read has changed: an
// object or component made, destroyed, (de)activated or (en)abled, a parent or sibling order,
// a canvas's or canvas group's settings, the screen, or the pointer. When only placements
// moved (a label that follows the character, a tween on a panel), just the moved elements'
// subtrees are laid out again, in place.
#include <memory>
#include <optional>
#include <vector>

#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"
#include "Engine/render/DrawList.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/CanvasGroup.h"
#include "Engine/ui/EventData.h"
#include "Engine/ui/Rect.h"
#include "Engine/ui/TextCache.h"

namespace engine {

class Canvas;
class CanvasScaler;
class EventSystem;
class Font;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;
class World;

class UIService : public Service {
public:
    // Makes sure the world's render service comes first in the frame, so that the UI's quads
    // land on top of the sprites it draws.
    explicit UIService(World& world);

    void OnPreUpdate(World& world) override;
    void OnRender(World& world) override;

    // The font of texts that name none (the game's UI font, set once at boot).
    void SetDefaultFont(std::shared_ptr<Font> font) { _defaultFont = std::move(font); }
    const std::shared_ptr<Font>& defaultFont() const { return _defaultFont; }

    // Lays out every active root canvas and rebuilds the element list now.
    void Rebuild();
    // Brings the element list up to date: a whole rebuild when the tree changed, the moved
    // subtrees laid out again when only placements changed, nothing otherwise.
    void Refresh();
    // Whole rebuilds and subtree layouts so far (for tests and benchmarks).
    uint64_t rebuildCount() const { return _rebuilds; }
    uint64_t relayoutCount() const { return _relayouts; }
    // Rebuilds and appends the UI's quads to `list`.
    void AppendTo(DrawList& list);
    // The top-most raycast target under a screen point, from the last rebuild; empty if none.
    RaycastResult RaycastTop(Vector2 screenPoint) const;
    // Every raycast target under the point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // The centre of an object's rectangle in screen pixels; empty without a rect transform.
    static std::optional<Vector2> ScreenCenterOf(const GameObject& go);

    // The event system that handles input: the first enabled one.
    EventSystem* eventSystem() const;
    // True while an input field is editing: the host should have the backend's text input on.
    bool textInputWanted() const;
    // The list the UI draws into when the world has no render service.
    const DrawList& ownDrawList() const { return _ownList; }
    TextCache& textCache() { return _texts; }
    size_t elementCount() const { return _elements.size(); }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddEventSystem(EventSystem* es);
    void RemoveEventSystem(EventSystem* es);

private:
    struct Element {
        Graphic* graphic;
        Affine2D world;
        Rect rect;
        float alpha;
        float pixelScale;
        bool groupsBlock;  // the canvas groups above let raycasts through to it
    };
    // One walked rect transform, in walk order: its subtree is the nodes up to `end`, its own
    // graphics the elements from `firstElement` to `elementEnd`.
    struct Node {
        RectTransform* rt;
        uint64_t stamp;   // the transform's changedAt() after its layout
        uint32_t parent;  // index of the parent node; kNoParent for a canvas root
        uint32_t end;
        uint32_t firstElement, elementEnd;
        Rect rect;
        Affine2D world;
    };
    static constexpr uint32_t kNoParent = 0xffffffffu;
    // What a build read beyond the transforms: compared to tell whether it still holds.
    struct CanvasMark {
        const Canvas* canvas;
        RenderMode renderMode;
        int sortingOrder;
        float scaleFactor;
        bool root;                   // laid out as a root canvas
        const CanvasScaler* scaler;  // a root's scaler, if it has one
    };
    struct GroupMark {
        const CanvasGroup* group;
        float alpha;
        bool interactable, blocksRaycasts, ignoreParentGroups;
    };
    struct BuildKey {
        uint64_t structure = 0;
        uint64_t hierarchy = 0;
        int width = -1, height = -1;
        Vector2 pointer;
        bool pointerHeld = false;
    };
    BuildKey CurrentKey() const;
    // True when the walk must be made again from the roots.
    bool NeedsRebuild();
    // Lays out again the subtrees of nodes whose transforms moved since their layout; false,
    // with nothing done, when a canvas root itself moved (fitting it to the screen is a walk's).
    bool RelayoutMoved();
    void Walk(RectTransform& rt, uint32_t parent, const Rect& parentRect, const Affine2D& parentWorld,
              GroupState group, float scale);
    DrawList& TargetList();

    World& _world;
    std::vector<Handle<Canvas>> _canvases;
    std::vector<Handle<EventSystem>> _eventSystems;
    std::vector<Element> _elements;
    struct Widget {
        Selectable* selectable;
        bool groupsInteractable;  // what the canvas groups above it say, from the walk
    };
    std::vector<Widget> _selectables;
    std::vector<Canvas*> _roots;
    std::vector<Node> _nodes;
    std::vector<CanvasMark> _canvasMarks;
    std::vector<GroupMark> _groupMarks;
    BuildKey _key;
    bool _built = false;
    uint64_t _rebuilds = 0, _relayouts = 0;
    std::shared_ptr<Font> _defaultFont;
    TextCache _texts;
    DrawList _ownList;
};

}  // namespace engine
