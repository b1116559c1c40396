#include "Engine/ui/UiParts.h"

#include "Engine/core/GameObject.h"
#include "Engine/ui/CanvasGroup.h"
#include "Engine/ui/Graphic.h"
#include "Engine/ui/Selectable.h"

namespace engine {

void UiParts::Refresh(const GameObject& go) {
    const auto& comps = go.components();
    // Components are only ever appended, and leave the list when freed, so its length and last
    // entry tell whether it changed.
    ObjectId last = comps.empty() ? ObjectId{} : comps.back()->Id();
    if (comps.size() == _count && last == _last) return;
    _count = comps.size();
    _last = last;
    _graphics.clear();
    _selectables.clear();
    _groups.clear();
    for (auto& c : comps) {
        if (auto* u = dynamic_cast<UIComponent*>(c.get())) {
            if (auto* g = dynamic_cast<Graphic*>(u))
                _graphics.push_back(g);
            else if (auto* s = dynamic_cast<Selectable*>(u))
                _selectables.push_back(s);
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) {
            _groups.push_back(cg);
        }
    }
}

}  // namespace engine
