#pragma once
// The UI components on one object (graphics, widgets, canvas groups), found once and found
// again only when the object's component list changes, so the per-frame walk need not test
// every component's type every frame.
#include <cstddef>
#include <vector>

#include "Engine/core/ObjectId.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class Selectable;
class UIComponent;

class UiParts {
public:
    // Brings the lists up to date with the object's components (cheap when nothing changed).
    void Refresh(const GameObject& go);

    // In component order; entries may be destroyed this frame (test IsAlive).
    const std::vector<Graphic*>& graphics() const { return _graphics; }
    const std::vector<Selectable*>& selectables() const { return _selectables; }
    const std::vector<CanvasGroup*>& groups() const { return _groups; }

private:
    size_t _count = 0;
    ObjectId _last;
    std::vector<Graphic*> _graphics;
    std::vector<Selectable*> _selectables;
    std::vector<CanvasGroup*> _groups;
};

}  // namespace engine
