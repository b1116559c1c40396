#pragma once
// How a renderer is shaded: a name and a set of named colour properties ("_Color" is the tint
// that sprite renderers multiply in and that fades animate).
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/core/Math.h"
#include "Engine/core/Reflection.h"

namespace engine {

struct MaterialColor {
    std::string name;
    Color value;

    static constexpr std::string_view kTypeName = "MaterialColor";
    static constexpr auto Fields() {
        return std::tuple{Field("name", &MaterialColor::name), Field("value", &MaterialColor::value)};
    }
};

class Material {
public:
    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}
    // The material sprite renderers start with: "_Color" white.
    static Material SpriteDefault();

    bool HasProperty(std::string_view property) const { return Find(property) != nullptr; }
    // The colour, or (0, 0, 0, 0) when the material has no such property.
    Color GetColor(std::string_view property) const;
    std::optional<Color> FindColor(std::string_view property) const;
    // Sets the colour, adding the property when the material lacks it.
    void SetColor(std::string_view property, Color value);
    // The "_Color" property.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }

    std::string name;
    std::vector<MaterialColor> colors;

    static constexpr std::string_view kTypeName = "Material";
    static constexpr auto Fields() {
        return std::tuple{Field("name", &Material::name), Field("colors", &Material::colors)};
    }

private:
    const MaterialColor* Find(std::string_view property) const;
};

}  // namespace engine
