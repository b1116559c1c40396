#pragma once
// Object templates as the game's components hold them, and the copies they spawn.
#include <string>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/Resources.h"
#include "ProjectBase/EngineApi.h"

namespace game {

// A template (a shared object tree of the resource store), held so that its loss is noticed.
using TemplateRef = Handle<GameObject>;

// A copy of `original` at `position` with no rotation, under `parent` (the scene root when
// null); null when there is no template.
inline GameObject* SpawnCopy(const TemplateRef& original, Vector3 position, Transform* parent = nullptr) {
    if (!original) return nullptr;
    if (parent) return Instantiate(original.Get(), position, Quaternion::Identity(), parent);
    return Instantiate(original.Get(), position, Quaternion::Identity());
}

// The template at a resource path (the shared template itself, not a copy), or none.
inline TemplateRef LoadTemplate(const char* path) {
    return TemplateRef(Resources::Load<GameObject>(path));
}

inline std::string TemplateName(const TemplateRef& original) {
    return original ? original->name : std::string();
}

}  // namespace game
