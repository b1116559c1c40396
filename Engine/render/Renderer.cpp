/*
 * Numbers renderers from one shared counter that starts at 1; the base class adds no quads, so
 * drawing is left to overrides.
 */
#include "Engine/render/Renderer.h"

namespace engine {

namespace {
uint64_t NextCreationIndex() {
    static uint64_t next = 0;  // main thread only
    return ++next;
}
}  // namespace

Renderer::Renderer() : _creationIndex(NextCreationIndex()) {}
Renderer::Renderer(Material material) : _material(std::move(material)), _creationIndex(NextCreationIndex()) {}

void Renderer::AppendQuads(const CameraProjection&, std::vector<DrawQuad>&) const {}

}  // namespace engine
