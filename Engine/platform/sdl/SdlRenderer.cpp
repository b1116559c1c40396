#include "Engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "Engine/core/Log.h"
#include "Engine/render/OpaqueTexels.h"

namespace engine {

namespace {

// Quads wholly off the output (most of a level's path lies ahead of the camera) are skipped:
// a software renderer pays for each one.
bool OutsideOutput(const DrawQuad& q, float sx, float sy, float h, int outW, int outH) {
    float minX = q.v[0].x, maxX = minX, minY = q.v[0].y, maxY = minY;
    for (const DrawVertex& v : q.v) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    return maxX * sx < 0 || minX * sx > static_cast<float>(outW) || (h - minY) * sy < 0 ||
           (h - maxY) * sy > static_cast<float>(outH);
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

constexpr uint64_t kSweepEveryFrames = 120;
// Uploads at least this large may be let go while only their pre-scaled copies are drawn: the
// full-screen pictures and the largest ones, whose decoding again now and then is worth the memory.
constexpr size_t kReleasableBytes = size_t{1} << 20;
// At most this many steady-size copies at once: a frame of many differently scaled pictures
// draws the rest as they come rather than searching a long list for each.
constexpr size_t kMostSteadyCopies = 128;

void SetTextureMode(SDL_Texture* texture, SDL_BlendMode want, SDL_BlendMode* current) {
    // Changing a software texture's mode makes SDL map its blit again: only when it changes.
    if (*current == want) return;
    SDL_SetTextureBlendMode(texture, want);
    *current = want;
}

// A copy over the whole output, and one that changes the picture's size on the way.
bool CoversOutput(const QuadBlit& b, int outW, int outH) {
    return b.x <= 0 && b.y <= 0 && b.x + b.width >= static_cast<float>(outW) &&
           b.y + b.height >= static_cast<float>(outH);
}
bool IsScaled(const QuadBlit& b) {
    return std::fabs(b.width - static_cast<float>(b.srcWidth)) > 0.01f ||
           std::fabs(b.height - static_cast<float>(b.srcHeight)) > 0.01f;
}
bool Inside(const QuadBlit& b, int outW, int outH) {
    return b.x >= 0 && b.y >= 0 && b.x + b.width <= static_cast<float>(outW) &&
           b.y + b.height <= static_cast<float>(outH);
}
bool PlainColour(const Color& c) {
    return Byte(c.r) == 255 && Byte(c.g) == 255 && Byte(c.b) == 255 && Byte(c.a) == 255;
}

}  // namespace

SdlRenderer::~SdlRenderer() {
    Destroy();
}

bool SdlRenderer::Create(SDL_Window* window) {
    Destroy();
    if (!window) return false;
    _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!_renderer) _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        Debug::LogWarning(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);  // solid quads blend like textured ones
    _fillMode = SDL_BLENDMODE_BLEND;
    SDL_RendererInfo info;
    _blitRectangles = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _outputFormat = SDL_PIXELFORMAT_UNKNOWN;
    if (_blitRectangles)
        if (const SDL_Surface* out = SDL_GetWindowSurface(window);
            out && out->format->BytesPerPixel == 4 && !SDL_ISPIXELFORMAT_INDEXED(out->format->format))
            _outputFormat = out->format->format;
    return true;
}

void SdlRenderer::Destroy() {
    for (Prescale& p : _prescaled)
        SDL_DestroyTexture(p.scaled);
    _prescaled.clear();
    _steadyCopies = 0;
    _pixelsToDrop.clear();
    for (auto& [id, up] : _textures)
        if (up.texture) SDL_DestroyTexture(up.texture);
    _textures.clear();
    _steadyLast.clear();
    _steadyNow.clear();
    _coversLast.clear();
    _coversNow.clear();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    _vsync = false;
}

const char* SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (!_renderer || SDL_GetRendererInfo(_renderer, &info) != 0) return "";
    return info.name;
}

void SdlRenderer::OutputSize(int& width, int& height) const {
    width = height = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &width, &height);
}

bool SdlRenderer::SetVSync(bool on) {
    if (!_renderer) return false;
    if (SDL_RenderSetVSync(_renderer, on ? 1 : 0) != 0) return false;
    _vsync = on;
    return true;
}

size_t SdlRenderer::heldUploadCount() const {
    return static_cast<size_t>(std::count_if(_textures.begin(), _textures.end(),
                                             [](const auto& e) { return e.second.texture != nullptr; }));
}

SdlRenderer::Upload* SdlRenderer::KnownUpload(const Texture& tex) {
    auto it = _textures.find(tex.id);
    if (it == _textures.end()) return nullptr;
    Upload& up = it->second;
    const bool current = up.width == tex.width && up.height == tex.height && up.version == tex.version &&
                         up.smooth == tex.smooth;
    return current ? &up : nullptr;
}

SdlRenderer::Upload* SdlRenderer::UploadFor(const std::shared_ptr<const Texture>& tex) {
    if (tex->width <= 0 || tex->height <= 0) return nullptr;
    if (Upload* known = KnownUpload(*tex); known && known->texture) return known;
    // Uploads come in bursts when a scene starts: the last scene's pictures that nobody holds
    // any more go first, so that the two scenes' pictures are not held at once.
    if (_sweptFrame != _frames) {
        _sweptFrame = _frames;
        DropUnusedTextures();
    }
    // On SDL's software renderer, a picture that can decode itself straight into the upload's
    // memory does so: its pixels are never held twice, here and there, at once.
    const bool direct = _blitRectangles && dropUploadedPixels && tex->decodesInto();
    const size_t bytes = static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4;
    if (!direct && tex->Pixels().size() < bytes) return nullptr;
    Upload& up = _textures[tex->id];
    const bool sameShape = up.texture && up.width == tex->width && up.height == tex->height;
    if (!sameShape) {
        if (up.texture) SDL_DestroyTexture(up.texture);
        // The software renderer locks a streaming texture in place, and draws it as a static one.
        up.texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                              _blitRectangles ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              tex->width, tex->height);
        if (!up.texture) {
            Debug::LogWarning(std::string("Cannot upload a texture: ") + SDL_GetError());
            _textures.erase(tex->id);
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        up.mode = SDL_BLENDMODE_BLEND;
        up.width = tex->width;
        up.height = tex->height;
        up.source = tex;
    }
    bool filled = false;
    if (direct) {
        void* rows = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(up.texture, nullptr, &rows, &pitch) == 0) {
            auto* first = static_cast<uint8_t*>(rows);
            filled = tex->DecodeInto(first, static_cast<size_t>(pitch));
            if (filled) up.opaque = AllOpaque(first, static_cast<size_t>(pitch), tex->width, tex->height);
            SDL_UnlockTexture(up.texture);
        }
    }
    if (!filled) {
        // Decoded here first (a picture the direct way could not read), or held already.
        const std::vector<uint8_t>& pixels = tex->Pixels();
        if (pixels.size() < bytes) {
            SDL_DestroyTexture(up.texture);
            _textures.erase(tex->id);
            return nullptr;
        }
        SDL_UpdateTexture(up.texture, nullptr, pixels.data(), tex->width * 4);
        up.opaque = AllOpaque(pixels.data(), static_cast<size_t>(tex->width) * 4, tex->width, tex->height);
    }
    SDL_SetTextureScaleMode(up.texture, tex->smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    up.version = tex->version;
    up.smooth = tex->smooth;
    // The renderer has its own copy now; a picture that can be decoded again lets go of its own
    // once this frame is shown (freeing megabytes takes a millisecond or two).
    if (dropUploadedPixels && tex->hasPixels()) _pixelsToDrop.push_back(tex);
    return &up;
}

void SdlRenderer::Flush(SDL_Texture* texture) {
    if (_vertices.empty()) return;
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
    _vertices.clear();
    _indices.clear();
}

void SdlRenderer::DrawBlit(const QuadBlit& blit, SDL_Texture* texture, bool opaque, SDL_BlendMode* mode) {
    const SDL_FRect dst{blit.x, blit.y, blit.width, blit.height};
    const Color& c = blit.color;
    // At full alpha over opaque texels the blend gives the source itself: copy it instead.
    const bool full = copyOpaque && Byte(c.a) == 255;
    if (!texture) {
        if (const SDL_BlendMode want = full ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; want != _fillMode) {
            SDL_SetRenderDrawBlendMode(_renderer, want);
            _fillMode = want;
        }
        SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRectF(_renderer, &dst);
        return;
    }
    SetTextureMode(texture, opaque && full ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, mode);
    const SDL_Rect src{blit.srcX, blit.srcY, blit.srcWidth, blit.srcHeight};
    const int flip = (blit.flipX ? SDL_FLIP_HORIZONTAL : 0) | (blit.flipY ? SDL_FLIP_VERTICAL : 0);
    // The colour rides on the texture for this one copy; geometry carries it per vertex.
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(texture, Byte(c.a));
    if (flip == 0)
        SDL_RenderCopyF(_renderer, texture, &src, &dst);  // the plain copy skips SDL's turning path
    else
        SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

bool SdlRenderer::CoverMoving(const PrescaleKey& key) const {
    if (std::find(_coversLast.begin(), _coversLast.end(), key) != _coversLast.end()) return false;
    return std::any_of(_coversLast.begin(), _coversLast.end(),
                       [&](const PrescaleKey& last) { return last.id == key.id; });
}

SdlRenderer::Prescale* SdlRenderer::FindPrescale(const PrescaleKey& key) {
    for (Prescale& p : _prescaled)
        if (p.key == key) return &p;
    return nullptr;
}

SdlRenderer::Prescale* SdlRenderer::MakePrescale(const PrescaleKey& key, const QuadBlit& b,
                                                 const Upload& source) {
    SDL_Texture* texture = source.texture;
    // A cover keeps the output's size and the blit's place on it, so that SDL cuts it at the
    // edges as it would each frame; a steady size lies wholly inside and is drawn at 0, 0.
    const bool cover = key.outW > 0;
    const int width = cover ? key.outW : static_cast<int>(b.width);
    const int height = cover ? key.outH : static_cast<int>(b.height);
    SDL_Texture* scaled = SDL_CreateTexture(
        _renderer, key.outputFormat ? _outputFormat : static_cast<uint32_t>(SDL_PIXELFORMAT_RGBA32),
        SDL_TEXTUREACCESS_TARGET, width, height);
    if (!scaled) return nullptr;
    // The picture as it would land on the output, drawn alone over nothing and without blending:
    // what remains for each frame is the blend of an unscaled copy.
    SDL_Texture* before = SDL_GetRenderTarget(_renderer);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    bool ok = SDL_SetRenderTarget(_renderer, scaled) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_Rect src{b.srcX, b.srcY, b.srcWidth, b.srcHeight};
        const SDL_FRect dst{cover ? b.x : 0, cover ? b.y : 0, b.width, b.height};
        const int flip = (b.flipX ? SDL_FLIP_HORIZONTAL : 0) | (b.flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0)
            ok = SDL_RenderCopyF(_renderer, texture, &src, &dst) == 0;
        else
            ok = SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr,
                                   static_cast<SDL_RendererFlip>(flip)) == 0;
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetRenderTarget(_renderer, before);
    }
    if (!ok) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    if (!cover) ++_steadyCopies;
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    Prescale p;
    p.key = key;
    p.scaled = scaled;
    // It holds the picture's own texels, scaled: opaque when they are.
    p.opaque = source.opaque;
    p.used = true;
    _prescaled.push_back(p);
    return &_prescaled.back();
}

void SdlRenderer::DropUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::DropUploadedPixels() {
    for (const std::shared_ptr<const Texture>& tex : _pixelsToDrop)
        tex->DropPixels();
    _pixelsToDrop.clear();
}

void SdlRenderer::ReleaseScaledSources() {
    if (!releaseScaledSources) return;
    for (auto& [id, up] : _textures)
        if (up.texture && up.prescaledFrame == _frames && up.drawnFrame != _frames &&
            static_cast<size_t>(up.width) * static_cast<size_t>(up.height) * 4 >= kReleasableBytes) {
            SDL_DestroyTexture(up.texture);
            up.texture = nullptr;
        }
}

void SdlRenderer::ClearOnce() {
    if (_cleared) return;
    _cleared = true;
    const Color& c = _clearColor;
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(_renderer);
}

void SdlRenderer::DrawRectangle(const DrawQuad& q, const QuadBlit& b, int outW, int outH) {
    // A copy without blending over the whole output leaves nothing of the clear to see: the
    // frame's first such copy (a full-screen background) saves clearing it.
    auto clearUnlessCovered = [&](const QuadBlit& drawn, bool opaque) {
        if (!(copyOpaque && opaque && Byte(drawn.color.a) == 255 && CoversOutput(drawn, outW, outH)))
            ClearOnce();
        _cleared = true;
    };
    if (!q.texture) {
        clearUnlessCovered(b, false);
        DrawBlit(b, nullptr, false, nullptr);
        return;
    }
    const Texture& tex = *q.texture;
    Upload* known = KnownUpload(tex);

    std::optional<PrescaleKey> key;
    if (IsScaled(b)) {
        PrescaleKey k;
        k.id = tex.id, k.version = tex.version;
        k.srcX = b.srcX, k.srcY = b.srcY, k.srcW = b.srcWidth, k.srcH = b.srcHeight;
        k.w = b.width, k.h = b.height;
        if (prescaleFullScreen && CoversOutput(b, outW, outH)) {
            k.x = b.x, k.y = b.y;
            k.flipX = b.flipX, k.flipY = b.flipY;
            k.outW = outW, k.outH = outH;
            key = k;
            _coversNow.push_back(k);
        } else if (prescaleSteadySizes && tex.smooth && !b.flipX && !b.flipY && Inside(b, outW, outH)) {
            // Unmirrored and smooth: SDL then scales such a copy into a picture of its size and
            // blends that, just as a pre-scaled copy is made and blended.
            key = k;
        }
    }
    auto withFormat = [&](PrescaleKey k, bool opaque) {
        k.outputFormat =
            _outputFormat != SDL_PIXELFORMAT_UNKNOWN && copyOpaque && opaque && PlainColour(b.color);
        return k;
    };
    auto drawPrescaled = [&](Prescale& p) {
        p.used = true;
        QuadBlit from = b;
        if (p.key.outW > 0) {
            from.x = from.y = 0;
            from.width = static_cast<float>(outW);
            from.height = static_cast<float>(outH);
        }
        from.srcX = from.srcY = 0;
        from.srcWidth = static_cast<int>(from.width);
        from.srcHeight = static_cast<int>(from.height);
        from.flipX = from.flipY = false;
        clearUnlessCovered(from, p.opaque);
        DrawBlit(from, p.scaled, p.opaque, &p.mode);
    };
    if (key && known) {
        if (Prescale* p = FindPrescale(withFormat(*key, known->opaque))) {
            known->prescaledFrame = _frames;
            drawPrescaled(*p);
            return;
        }
    }
    Upload* up = UploadFor(q.texture);
    if (!up) return;  // an unusable texture draws nothing rather than a white box
    if (key) {
        const PrescaleKey k = withFormat(*key, up->opaque);
        // A cover is scaled at once, unless it is on the move; a steady size once it is drawn
        // alike a second time.
        bool make = k.outW > 0 && !CoverMoving(*key);
        if (k.outW == 0 && _steadyCopies < kMostSteadyCopies) {
            make = std::find(_steadyLast.begin(), _steadyLast.end(), k) != _steadyLast.end();
            _steadyNow.push_back(k);
        }
        if (Prescale* p = FindPrescale(k); p || (make && (p = MakePrescale(k, b, *up)))) {
            up->prescaledFrame = _frames;
            drawPrescaled(*p);
            return;
        }
    }
    up->drawnFrame = _frames;
    clearUnlessCovered(b, up->opaque);
    DrawBlit(b, up->texture, up->opaque, &up->mode);
}

void SdlRenderer::Draw(const DrawList& list) {
    if (!_renderer) return;
    // What the last frame no longer needs goes now that it has been shown, before this one
    // uploads anything.
    ReleaseScaledSources();
    DropUploadedPixels();
    ++_frames;
    int outW = 0, outH = 0;
    OutputSize(outW, outH);
    // The list is in its own pixels, y up; SDL wants the output's pixels, y down.
    const float sx = list.width > 0 ? static_cast<float>(outW) / list.width : 1.0f;
    const float sy = list.height > 0 ? static_cast<float>(outH) / list.height : 1.0f;
    const float h = static_cast<float>(list.height > 0 ? list.height : outH);

    _clearColor = list.clearColor;
    _cleared = false;
    std::swap(_steadyLast, _steadyNow);
    _steadyNow.clear();
    std::swap(_coversLast, _coversNow);
    _coversNow.clear();

    SDL_Texture* current = nullptr;
    for (const DrawQuad& q : list.quads) {
        if (OutsideOutput(q, sx, sy, h, outW, outH)) continue;
        if (_blitRectangles) {
            const int tw = q.texture ? q.texture->width : 0, th = q.texture ? q.texture->height : 0;
            if (const std::optional<QuadBlit> b = AsBlit(q, sx, sy, h, tw, th)) {
                Flush(current);
                DrawRectangle(q, *b, outW, outH);
                continue;
            }
        }
        SDL_Texture* t = nullptr;
        Upload* up = nullptr;
        if (q.texture) {
            up = UploadFor(q.texture);
            if (!up) continue;  // an unusable texture draws nothing rather than a white box
            t = up->texture;
            up->drawnFrame = _frames;
        }
        ClearOnce();
        if (t != current) Flush(current);
        current = t;
        if (up) SetTextureMode(t, SDL_BLENDMODE_BLEND, &up->mode);
        if (_fillMode != SDL_BLENDMODE_BLEND) {
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);  // geometry blends always
            _fillMode = SDL_BLENDMODE_BLEND;
        }
        const int base = static_cast<int>(_vertices.size());
        for (const DrawVertex& v : q.v) {
            SDL_Vertex sv;
            sv.position = {v.x * sx, (h - v.y) * sy};
            sv.color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
            sv.tex_coord = {v.u, v.v};
            _vertices.push_back(sv);
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            _indices.push_back(base + i);
    }
    Flush(current);
    ClearOnce();  // a frame with nothing on it
    // Pre-scaled pictures not drawn this frame (the scene changed, or the window) are let go.
    std::erase_if(_prescaled, [this](Prescale& p) {
        if (p.used) return false;
        SDL_DestroyTexture(p.scaled);
        if (p.key.outW == 0) --_steadyCopies;
        return true;
    });
    for (Prescale& p : _prescaled)
        p.used = false;
    if (_frames % kSweepEveryFrames == 0) DropUnusedTextures();
}

void SdlRenderer::Present() {
    if (_renderer) SDL_RenderPresent(_renderer);
}

bool SdlRenderer::ReadPixels(PixelImage& out) {
    int w = 0, h = 0;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return false;
    out = PixelImage(w, h);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0) {
        Debug::LogWarning(std::string("Cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    // The window is opaque whatever alpha the blending left in the back buffer.
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return true;
}

}  // namespace engine
