/*
 * Turns a strip of world points into at most one screen-space quad per segment. Each point is
 * projected once and then carried over as the start of the next segment, and the tint is the
 * renderer's colour times the material's "_Color", or times white when that is missing.
 */
#include "Engine/render/LineRenderer.h"

#include <cmath>

#include "Engine/render/Camera.h"

namespace engine {

void LineRenderer::AppendQuads(const CameraProjection& projection, std::vector<DrawQuad>& out) const {
    if (positions.size() < 2) return;
    const Color c = color * material().FindColor("_Color").value_or(Color::White());
    // Half the width in screen pixels: one world unit is height / (2 * orthographicSize) pixels.
    const float pixelsPerUnit = projection.orthographicSize > 0 ? static_cast<float>(projection.height) /
                                                                      (2 * projection.orthographicSize)
                                                                : 100.0f;
    // With height 1080 and orthographicSize 5 a unit is 108 pixels, so a width of 0.1 gives 10.8
    // pixels and a half of 5.4.
    const float half = width * pixelsPerUnit * 0.5f;
    const float w = static_cast<float>(projection.width), h = static_cast<float>(projection.height);
    Vector3 a;
    bool aOk = projection.WorldToScreen(positions[0], a);
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        Vector3 b;
        bool bOk = projection.WorldToScreen(positions[i + 1], b);
        // The flags may be fewer than the segments; a segment without one is drawn.
        const bool open = i < openSegments.size() && openSegments[i];
        const bool offScreen = (a.x < -half && b.x < -half) || (a.x > w + half && b.x > w + half) ||
                               (a.y < -half && b.y < -half) || (a.y > h + half && b.y > h + half);
        if (aOk && bOk && !open && !offScreen) {
            float dx = b.x - a.x, dy = b.y - a.y;
            float len = std::sqrt(dx * dx + dy * dy);
            // Coinciding points have no direction, and the division below would be by zero.
            if (len > 0.01f) {
                float nx = -dy / len * half, ny = dx / len * half;
                DrawQuad q;
                if (sprite) q.texture = sprite->texture;
                q.v[0] = {a.x - nx, a.y - ny, 0, 1, c};
                q.v[1] = {b.x - nx, b.y - ny, 1, 1, c};
                q.v[2] = {b.x + nx, b.y + ny, 1, 0, c};
                q.v[3] = {a.x + nx, a.y + ny, 0, 0, c};
                out.push_back(std::move(q));
            }
        }
        // Runs for skipped segments too, or the next one would start at a stale point.
        a = b;
        aOk = bOk;
    }
}

}  // namespace engine
