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
#include <memory>
#include <optional>
#include <vector>

#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"
#include "Engine/render/DrawList.h"
#include "Engine/ui/CanvasGroup.h"
#include "Engine/ui/EventData.h"
#include "Engine/ui/Rect.h"
#include "Engine/ui/TextCache.h"

namespace engine {

class Canvas;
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
        bool raycast;
    };
    void Walk(RectTransform& rt, const Rect& parentRect, const Affine2D& parentWorld, GroupState group,
              float scale);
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
    std::vector<Canvas*> _roots;  // reused buffer
    std::shared_ptr<Font> _defaultFont;
    TextCache _texts;
    DrawList _ownList;
};

}  // namespace engine
