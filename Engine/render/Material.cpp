/*
 * Keeps colours in a list searched from the front, so the first of two equal names wins. SetColor
 * overwrites a match in place and appends only when there is none.
 */
#include "Engine/render/Material.h"

namespace engine {

Material Material::SpriteDefault() {
    Material m("Sprites-Default");
    m.SetColor("_Color", Color::White());
    return m;
}

const MaterialColor* Material::Find(std::string_view property) const {
    for (const auto& c : colors)
        if (c.name == property) return &c;
    // A pointer that was found points into the vector, so it must not be kept across a SetColor
    // that appends.
    return nullptr;
}

Color Material::GetColor(std::string_view property) const {
    const MaterialColor* c = Find(property);
    return c ? c->value : Color::Clear();
}

std::optional<Color> Material::FindColor(std::string_view property) const {
    const MaterialColor* c = Find(property);
    return c ? std::optional<Color>(c->value) : std::nullopt;
}

void Material::SetColor(std::string_view property, Color value) {
    for (auto& c : colors)
        if (c.name == property) {
            c.value = value;
            return;
        }
    colors.push_back({std::string(property), value});
}

}  // namespace engine
