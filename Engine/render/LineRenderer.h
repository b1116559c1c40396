#pragma once
// A strip of line segments between world points, drawn with a sprite stretched along each
// segment; single segments can be left open. Segments wholly off the screen are skipped.
#include <memory>
#include <vector>

#include "Engine/render/Renderer.h"
#include "Engine/render/Sprite.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "LineRenderer";
    const char* TypeName() const override { return kTypeName.data(); }

    std::shared_ptr<Sprite> sprite;  // null: solid segments in `color`
    Color color{1, 1, 1, 1};
    float width = 0.1f;  // world units

    // Points in world space, and for segment i (point i to i + 1) whether it is left open.
    std::vector<Vector3> positions;
    std::vector<bool> openSegments;

    void AppendQuads(const CameraProjection& projection, std::vector<DrawQuad>& out) const override;

    static constexpr auto Fields() {
        return std::tuple_cat(Renderer::Fields(), std::tuple{Field("sprite", &LineRenderer::sprite),
                                                             Field("color", &LineRenderer::color),
                                                             Field("width", &LineRenderer::width)});
    }
};

}  // namespace engine
