#pragma once
// Draws a sprite at its object's transform: rotated, scaled (a negative scale mirrors), flipped,
// tinted by its colour times its material's "_Color".
#include <array>
#include <memory>

#include "Engine/render/Renderer.h"
#include "Engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    const char* TypeName() const override { return kTypeName.data(); }

    std::shared_ptr<Sprite> sprite;
    // Mirror the picture about the object's origin, as a negative scale on that axis would.
    bool flipX = false;
    bool flipY = false;

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // What the quad is drawn in: color() × the material's "_Color" (white when it has none).
    Color drawColor() const;

    // The sprite's corners in the object's local units, flips applied, in the order
    // bottom-left, bottom-right, top-right, top-left of the picture.
    std::array<Vector3, 4> LocalCorners() const;

    void AppendQuads(const CameraProjection& projection, std::vector<DrawQuad>& out) const override;

    static constexpr std::string_view kTypeName = "SpriteRenderer";
    static constexpr auto Fields() {
        return std::tuple_cat(
            Renderer::Fields(),
            std::tuple{Field("sprite", &SpriteRenderer::sprite), Field("color", &SpriteRenderer::_color),
                       Field("flipX", &SpriteRenderer::flipX), Field("flipY", &SpriteRenderer::flipY)});
    }

private:
    // Where the sprite lay in the world when last drawn, for renderers that stand still off the
    // view (most of a level's markers): they are passed over without their matrices.
    struct Bounds {
        uint64_t at = 0;  // Transform::changeCount() when made; 0: none
        const Sprite* sprite = nullptr;
        float rect[4] = {};  // the sprite's size and pivot, and the flips, as they were
        Vector3 min, max;
    };
    bool BoundsStillHold() const;
    Color _color = Color::White();
    mutable Bounds _bounds;
};

}  // namespace engine
