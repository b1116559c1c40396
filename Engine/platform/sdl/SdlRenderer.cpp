#include "Engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "Engine/core/Log.h"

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

bool AllOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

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
    return true;
}

void SdlRenderer::Destroy() {
    for (Prescale& p : _prescaled)
        SDL_DestroyTexture(p.scaled);
    _prescaled.clear();
    for (auto& [id, up] : _textures)
        if (up.texture) SDL_DestroyTexture(up.texture);
    _textures.clear();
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

SdlRenderer::Upload* SdlRenderer::UploadFor(const std::shared_ptr<const Texture>& tex) {
    if (tex->width <= 0 || tex->height <= 0) return nullptr;
    if (auto it = _textures.find(tex->id); it != _textures.end()) {
        Upload& up = it->second;
        if (up.width == tex->width && up.height == tex->height && up.version == tex->version &&
            up.smooth == tex->smooth)
            return &up;
    }
    const std::vector<uint8_t>& pixels = tex->Pixels();
    if (pixels.size() < static_cast<size_t>(tex->width) * tex->height * 4) return nullptr;
    Upload& up = _textures[tex->id];
    const bool sameShape = up.texture && up.width == tex->width && up.height == tex->height;
    if (!sameShape) {
        if (up.texture) SDL_DestroyTexture(up.texture);
        up.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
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
    SDL_UpdateTexture(up.texture, nullptr, pixels.data(), tex->width * 4);
    SDL_SetTextureScaleMode(up.texture, tex->smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    up.version = tex->version;
    up.smooth = tex->smooth;
    up.opaque = AllOpaque(pixels);
    // The renderer has its own copy now; a picture that can be decoded again lets go of its own.
    if (dropUploadedPixels) tex->DropPixels();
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

SdlRenderer::Prescale* SdlRenderer::Prescaled(const QuadBlit& b, const Upload& source, uint64_t id,
                                              uint32_t version, int outW, int outH) {
    SDL_Texture* texture = source.texture;
    for (Prescale& p : _prescaled)
        if (p.id == id && p.version == version && p.srcX == b.srcX && p.srcY == b.srcY &&
            p.srcW == b.srcWidth && p.srcH == b.srcHeight && p.x == b.x && p.y == b.y && p.w == b.width &&
            p.h == b.height && p.flipX == b.flipX && p.flipY == b.flipY && p.outW == outW && p.outH == outH) {
            p.used = true;
            return &p;
        }
    SDL_Texture* scaled =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, outW, outH);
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
        const SDL_FRect dst{b.x, b.y, b.width, b.height};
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
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    Prescale p;
    p.id = id, p.version = version;
    p.srcX = b.srcX, p.srcY = b.srcY, p.srcW = b.srcWidth, p.srcH = b.srcHeight;
    p.x = b.x, p.y = b.y, p.w = b.width, p.h = b.height;
    p.flipX = b.flipX, p.flipY = b.flipY;
    p.outW = outW, p.outH = outH;
    p.scaled = scaled;
    // It covers the whole output with the picture's own texels: opaque when they are.
    p.opaque = source.opaque;
    p.used = true;
    _prescaled.push_back(p);
    return &_prescaled.back();
}

void SdlRenderer::DropUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::Draw(const DrawList& list) {
    if (!_renderer) return;
    int outW = 0, outH = 0;
    OutputSize(outW, outH);
    // The list is in its own pixels, y up; SDL wants the output's pixels, y down.
    const float sx = list.width > 0 ? static_cast<float>(outW) / list.width : 1.0f;
    const float sy = list.height > 0 ? static_cast<float>(outH) / list.height : 1.0f;
    const float h = static_cast<float>(list.height > 0 ? list.height : outH);

    const Color c = list.clearColor;
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(_renderer);

    SDL_Texture* current = nullptr;
    for (const DrawQuad& q : list.quads) {
        if (OutsideOutput(q, sx, sy, h, outW, outH)) continue;
        SDL_Texture* t = nullptr;
        Upload* up = nullptr;
        if (q.texture) {
            up = UploadFor(q.texture);
            if (!up) continue;  // an unusable texture draws nothing rather than a white box
            t = up->texture;
        }
        if (_blitRectangles) {
            const int tw = q.texture ? q.texture->width : 0, th = q.texture ? q.texture->height : 0;
            if (const std::optional<QuadBlit> b = AsBlit(q, sx, sy, h, tw, th)) {
                Flush(current);
                Prescale* scaled = t && prescaleFullScreen && CoversOutput(*b, outW, outH) && IsScaled(*b)
                                       ? Prescaled(*b, *up, q.texture->id, q.texture->version, outW, outH)
                                       : nullptr;
                if (scaled) {
                    QuadBlit whole = *b;
                    whole.x = whole.y = 0;
                    whole.width = static_cast<float>(outW);
                    whole.height = static_cast<float>(outH);
                    whole.srcX = whole.srcY = 0;
                    whole.srcWidth = outW;
                    whole.srcHeight = outH;
                    whole.flipX = whole.flipY = false;
                    DrawBlit(whole, scaled->scaled, scaled->opaque, &scaled->mode);
                } else if (up) {
                    DrawBlit(*b, t, up->opaque, &up->mode);
                } else {
                    DrawBlit(*b, nullptr, false, nullptr);
                }
                continue;
            }
        }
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
    // Pre-scaled pictures not drawn this frame (the scene changed, or the window) are let go.
    std::erase_if(_prescaled, [](Prescale& p) {
        if (p.used) return false;
        SDL_DestroyTexture(p.scaled);
        return true;
    });
    for (Prescale& p : _prescaled)
        p.used = false;
    if (++_frames % kSweepEveryFrames == 0) DropUnusedTextures();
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
