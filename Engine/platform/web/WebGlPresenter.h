#pragma once
// Shows a draw list on the page's canvas with WebGL 2: one shader (texel times vertex colour,
// straight alpha blended as the desktop renderer blends), quads batched while their texture
// stays the same, textures uploaded once per version and dropped when their pictures are gone.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/render/DrawList.h"
#include "Engine/render/PixelImage.h"

namespace engine::web {

class WebGlPresenter {
public:
    WebGlPresenter() = default;
    ~WebGlPresenter();
    WebGlPresenter(const WebGlPresenter&) = delete;
    WebGlPresenter& operator=(const WebGlPresenter&) = delete;

    // Makes the context on the canvas with this CSS selector; false when WebGL 2 is missing.
    // `keepFrames` keeps each drawn frame readable by the page (a test's captures).
    bool Create(const char* canvasSelector, bool keepFrames);
    bool created() const { return _context != 0; }
    // Draws the list over the whole drawing buffer of `width` × `height` pixels.
    void Draw(const DrawList& list, int width, int height);
    // The drawing buffer's pixels, top row first; false without a context.
    bool ReadPixels(PixelImage& out, int width, int height);

private:
    struct Upload {
        unsigned texture = 0;
        int width = 0, height = 0;
        uint32_t version = 0;
        bool smooth = true;
        std::weak_ptr<const Texture> source;
    };
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    unsigned TextureFor(const std::shared_ptr<const Texture>& tex);
    void Flush(unsigned texture);
    void DropUnusedTextures();

    int _context = 0;
    unsigned _program = 0, _vao = 0, _vbo = 0, _ibo = 0, _white = 0;
    int _sizeUniform = -1;
    std::unordered_map<uint64_t, Upload> _textures;
    std::vector<Vertex> _vertices;
    uint64_t _frames = 0;
};

}  // namespace engine::web
