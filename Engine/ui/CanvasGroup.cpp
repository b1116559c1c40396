/*
 * Combines the canvas groups on an object and above it into one alpha and two input switches.
 */
#include "Engine/ui/CanvasGroup.h"

#include <vector>

#include "Engine/core/GameObject.h"
#include "Engine/core/Math.h"
#include "Engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    _alpha = Mathf::Clamp01(a);
}

GroupState GroupState::Under(const CanvasGroup* g) const {
    if (!g) return *this;
    // Ignoring the parents starts from the defaults again (alpha 1, both switches on), so even a
    // parent alpha of 0 has no effect here.
    GroupState base = g->ignoreParentGroups ? GroupState{} : *this;
    return {base.alpha * g->alpha(), base.interactable && g->interactable,
            base.blocksRaycasts && g->blocksRaycasts};
}

GroupState GroupStateOf(const GameObject& go) {
    // Collected bottom-up, applied top-down, so that ignoreParentGroups cuts off what is above.
    std::vector<const CanvasGroup*> groups;
    for (Transform* t = go.transform(); t; t = t->parent()) {
        auto add = [&](CanvasGroup* g) {
            if (g->IsAlive() && g->enabled()) groups.push_back(g);
        };
        // A RectTransform supplies its groups through uiParts; for other transforms the object's
        // components are searched.
        if (auto* rt = dynamic_cast<RectTransform*>(t))
            for (CanvasGroup* g : rt->uiParts().groups())
                add(g);
        else
            for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
                add(g);
    }
    // With no groups the defaults stand. A root group of alpha 0.5 over one of 0.4 gives 0.2, or
    // 0.4 if the lower one ignores its parents.
    GroupState s;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        s = s.Under(*it);
    return s;
}

}  // namespace engine
