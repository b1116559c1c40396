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
    // them: the renderer's copy is what is drawn. They are freed as the next frame is begun, so
    // that the frame that uploaded them is shown first.
    bool dropUploadedPixels = true;
    // On SDL's software renderer, a picture scaled over the whole output is scaled once into a
    // picture of the output's size and copied from there each frame, again when it or the
    // output's size changes: the same pixels without scaling the full-size picture every frame.
    // One that covered the output elsewhere or at another size the frame before (sliding or
    // zooming over it) is scaled as drawn until it holds still: a copy a frame costs more than
    // it saves, and a second output-sized picture at once.
    bool prescaleFullScreen = true;
    // The same for a smooth picture drawn scaled wholly inside the output at one size for two
    // frames running (a button, a bar): it is scaled once to that size, wherever it moves. Sizes
    // that change every frame (a picture pulsing to the beat) are scaled as they are drawn.
    bool prescaleSteadySizes = true;
    size_t prescaledCount() const { return _prescaled.size(); }
    // On SDL's software renderer, opaque pictures and solid fills at full alpha are copied
    // without blending: the same pixels, without reading back what lies under them.
    bool copyOpaque = true;
    // On SDL's software renderer, a large picture drawn only through its pre-scaled copies lets
    // go of its full-size upload as the next frame is begun; it is uploaded again (decoded again
    // from its file if it let go of its pixels) when it is next drawn otherwise or scaled anew.
    bool releaseScaledSources = true;
    // Uploads held at full size, and all uploads (held or let go).
    size_t heldUploadCount() const;
    const char* driverName() const;

private:
    struct Upload {
        SDL_Texture* texture = nullptr;  // null once let go (see releaseScaledSources)
        uint32_t version = 0;
        int width = 0, height = 0;
        bool smooth = true;
        bool opaque = false;  // every texel's alpha is full
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        std::weak_ptr<const Texture> source;
        uint64_t drawnFrame = 0;      // the last frame it was drawn from at full size (or scaled from)
        uint64_t prescaledFrame = 0;  // the last frame one of its pre-scaled copies was drawn
    };
    // What a pre-scaled copy shows. A cover is drawn into an output-sized picture where the blit
    // lies on the output (x, y, and the output's size count); a steady size is drawn at 0, 0 into
    // a picture of the blit's own size (x, y and the output's size are 0).
    struct PrescaleKey {
        uint64_t id = 0;
        uint32_t version = 0;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        float x = 0, y = 0, w = 0, h = 0;
        bool flipX = false, flipY = false;
        int outW = 0, outH = 0;
        // Held in the output's own pixel format: an opaque picture drawn as a plain copy, which
        // then needs no conversion on the way.
        bool outputFormat = false;
        bool operator==(const PrescaleKey&) const = default;
    };
    struct Prescale {
        PrescaleKey key;
        SDL_Texture* scaled = nullptr;
        bool opaque = false;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        bool used = false;  // drawn this frame
    };
    // The upload of the texture as it is now, made (again) if needed; null when it cannot be.
    Upload* UploadFor(const std::shared_ptr<const Texture>& texture);
    // The upload record when it matches the texture as it is now, held or let go; no upload.
    Upload* KnownUpload(const Texture& texture);
    void Flush(SDL_Texture* texture);
    // A rectangle copy of the texture, or a fill where there is none. An opaque texture drawn at
    // full alpha is copied without blending (`mode` is the texture's blend mode as last set).
    void DrawBlit(const QuadBlit& blit, SDL_Texture* texture, bool opaque, SDL_BlendMode* mode);
    // A quad that is a rectangle on the output, on SDL's software renderer.
    void DrawRectangle(const DrawQuad& quad, const QuadBlit& blit, int outW, int outH);
    void DropUnusedTextures();
    // Full-size uploads drawn last frame only through pre-scaled copies are let go, and the
    // pixels of last frame's uploads.
    void ReleaseScaledSources();
    void DropUploadedPixels();
    // Whether the picture of this cover key covered the output otherwise last frame.
    bool CoverMoving(const PrescaleKey& key) const;
    Prescale* FindPrescale(const PrescaleKey& key);
    // The picture of `blit` scaled as `key` says, made now from the source's upload.
    Prescale* MakePrescale(const PrescaleKey& key, const QuadBlit& blit, const Upload& source);
    // Clears the output unless this frame has already been cleared.
    void ClearOnce();

    SDL_Renderer* _renderer = nullptr;
    bool _vsync = false;
    bool _blitRectangles = false;                   // the renderer is SDL's software one
    SDL_BlendMode _fillMode = SDL_BLENDMODE_BLEND;  // the renderer's draw blend mode as last set
    std::unordered_map<uint64_t, Upload> _textures;
    std::vector<Prescale> _prescaled;
    std::vector<PrescaleKey> _steadyLast, _steadyNow;  // steady-size candidates drawn last frame, this frame
    std::vector<PrescaleKey> _coversLast, _coversNow;  // covers drawn last frame, this frame
    size_t _steadyCopies = 0;                          // steady-size copies among _prescaled
    Color _clearColor;
    bool _cleared = false;
    uint32_t _outputFormat = SDL_PIXELFORMAT_UNKNOWN;  // the window's pixel format
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<std::shared_ptr<const Texture>> _pixelsToDrop;  // uploaded last frame
    uint64_t _frames = 0;
    uint64_t _sweptFrame = ~uint64_t{0};  // the frame that last let go of unheld uploads
};

}  // namespace engine
