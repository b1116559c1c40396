#pragma once
// Base of everything that draws in the world: its own material and its place in the sort.
// A bare Renderer draws nothing; it stands for renderers whose only role is their material.
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/core/Component.h"
#include "Engine/core/Reflection.h"
#include "Engine/render/DrawList.h"
#include "Engine/render/Material.h"

namespace engine {

struct CameraProjection;

class Renderer : public Component {
public:
    Renderer();
    explicit Renderer(Material material);
    const char* TypeName() const override { return kTypeName.data(); }

    // The renderer's own material (never shared with another renderer).
    Material& material() { return _material; }
    const Material& material() const { return _material; }
    void SetMaterial(Material material) { _material = std::move(material); }

    // Lower orders draw first; equal orders draw in the renderers' creation order.
    int sortingOrder = 0;
    // Increases with every renderer made, copies of templates included.
    uint64_t creationIndex() const { return _creationIndex; }

    // Appends this renderer's quads, in screen pixels, as seen through the projection.
    virtual void AppendQuads(const CameraProjection& projection, std::vector<DrawQuad>& out) const;

    static constexpr std::string_view kTypeName = "Renderer";
    static constexpr auto Fields() {
        return std::tuple{Field("material", &Renderer::_material),
                          Field("sortingOrder", &Renderer::sortingOrder)};
    }

private:
    Material _material;
    uint64_t _creationIndex;
};

}  // namespace engine
