#pragma once
// Alpha and input switches for a whole subtree of the UI: every graphic below is drawn with
// the product of the alphas above it, and widgets below take input only while every group
// above them is interactable.
#include <string_view>
#include <tuple>

#include "Engine/core/Component.h"
#include "Engine/core/Reflection.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";
    const char* TypeName() const override { return "CanvasGroup"; }

    float alpha() const { return _alpha; }
    void SetAlpha(float a);
    bool interactable = true;
    // When false, the graphics below are not hit by the pointer (it passes through them).
    bool blocksRaycasts = true;
    // When true, the groups above this one have no say over its subtree.
    bool ignoreParentGroups = false;

    static constexpr auto Fields() {
        return std::tuple{Field("alpha", &CanvasGroup::_alpha),
                          Field("interactable", &CanvasGroup::interactable),
                          Field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                          Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)};
    }

private:
    float _alpha = 1;
};

// What the canvas groups on an object and above it say about it.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The state below an object that carries `group` (null: none, or a disabled one).
    GroupState Under(const CanvasGroup* group) const;
};

// Walks from the object up to the root and combines the enabled groups on the way.
GroupState GroupStateOf(const GameObject& go);

}  // namespace engine
