#pragma once
// Draws a draw list with SDL's renderer: runs of quads that share a texture go out as one
// geometry call with per-vertex colours. On SDL's software renderer, quads that are plain
// rectangles go out as blits instead, which it draws far faster than triangles, and without
// blending where nothing shows through (opaque pictures and fills at full alpha). Each engine texture is
// uploaded once per id and uploaded again when its version changes; uploads of textures nobody holds any more
// are freed.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "Engine/platform/sdl/QuadBlit.h"
#include "Engine/render/DrawList.h"
#include "Engine/render/PixelImage.h"

namespace engine {

class SdlRenderer {
public:
    SdlRenderer() = default;
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Prefers a GPU renderer and falls back to SDL's software one.
    bool Create(SDL_Window* window);
    void Destroy();
    bool isCreated() const { return _renderer != nullptr; }

    // Clears to the list's colour and draws its quads into the back buffer (not yet shown).
    void Draw(const DrawList& list);
    void Present();
    // The back buffer as drawn so far.
    bool ReadPixels(PixelImage& out);
    bool SetVSync(bool on);
    bool vsync() const { return _vsync; }
    // Size of the drawing surface in pixels.
    void OutputSize(int& width, int& height) const;
    size_t cachedTextureCount() const { return _textures.size(); }
    // After an upload, textures that can decode their pixels again (pictures from files) free
    // them: the renderer's copy is what is drawn.
    bool dropUploadedPixels = true;
    // On SDL's software renderer, a picture scaled over the whole output is scaled once into a
    // picture of the output's size and copied from there each frame, again when it or the
    // output's size changes: the same pixels without scaling the full-size picture every frame.
    bool prescaleFullScreen = true;
    size_t prescaledCount() const { return _prescaled.size(); }
    // On SDL's software renderer, opaque pictures and solid fills at full alpha are copied
    // without blending: the same pixels, without reading back what lies under them.
    bool copyOpaque = true;
    const char* driverName() const;

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0, height = 0;
        bool smooth = true;
        bool opaque = false;  // every texel's alpha is full
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        std::weak_ptr<const Texture> source;
    };
    struct Prescale {
        uint64_t id = 0;
        uint32_t version = 0;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        float x = 0, y = 0, w = 0, h = 0;
        bool flipX = false, flipY = false;
        int outW = 0, outH = 0;
        SDL_Texture* scaled = nullptr;
        bool opaque = false;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        bool used = false;  // drawn this frame
    };
    Upload* UploadFor(const std::shared_ptr<const Texture>& texture);
    void Flush(SDL_Texture* texture);
    // A rectangle copy of the texture, or a fill where there is none. An opaque texture drawn at
    // full alpha is copied without blending (`mode` is the texture's blend mode as last set).
    void DrawBlit(const QuadBlit& blit, SDL_Texture* texture, bool opaque, SDL_BlendMode* mode);
    void DropUnusedTextures();
    // The picture of `blit` scaled into an output-sized texture, made now if it is not there.
    Prescale* Prescaled(const QuadBlit& blit, const Upload& source, uint64_t id, uint32_t version, int outW,
                        int outH);

    SDL_Renderer* _renderer = nullptr;
    bool _vsync = false;
    bool _blitRectangles = false;                   // the renderer is SDL's software one
    SDL_BlendMode _fillMode = SDL_BLENDMODE_BLEND;  // the renderer's draw blend mode as last set
    std::unordered_map<uint64_t, Upload> _textures;
    std::vector<Prescale> _prescaled;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    uint64_t _frames = 0;
};

}  // namespace engine
