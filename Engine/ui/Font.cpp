/*
 * Opens fonts through SDL_ttf and turns text into sizes and RGBA textures. The loaders start the
 * backend, fill in either the font's bytes or its file path, and open one size as a check. After
 * that, measuring, drawing and glyph queries get their TTF_Font from Impl::Face, which opens each
 * size and style on first use and keeps it. Measure and Render first ask FaceFor whether the whole
 * text belongs to the fallback font, so a text's size and its picture come from the same face. The
 * const methods fill these caches without a lock, so a font must not be used from two threads at
 * once.
 */
#include "Engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <map>
#include <vector>

#include "Engine/core/Log.h"
#include "Engine/core/ReadStream.h"

namespace engine {

namespace {

// The text backend starts once per process and stays up: fonts of any world may use it.
bool EnsureTtf() {
    // TTF_WasInit returns a count of initialisations; checking it first keeps repeated loads from
    // raising that count.
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Debug::LogError(std::string("TTF_Init failed: ") + TTF_GetError());
        return false;
    }
    return true;
}

int TtfStyle(FontStyle s) {
    switch (s) {
        case FontStyle::Normal:
            return TTF_STYLE_NORMAL;
        case FontStyle::Bold:
            return TTF_STYLE_BOLD;
        case FontStyle::Italic:
            return TTF_STYLE_ITALIC;
        case FontStyle::BoldAndItalic:
            return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    }
    return TTF_STYLE_NORMAL;
}

int TtfAlign(TextLineAlign a) {
    switch (a) {
        case TextLineAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextLineAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextLineAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

struct FaceCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

// Ids start at 1, so 0 never names a constructed font.
uint64_t NextFontId() {
    static uint64_t next = 0;  // main thread only
    return ++next;
}

// The code points of UTF-8 text beyond ASCII; a malformed byte stands for itself.
template <class F>
void ForEachNonAscii(std::string_view s, F&& f) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes: 110 means one, 1110
        // two, 11110 three. Anything else, such as a stray continuation byte, gives -1.
        const int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text is treated as malformed too, which keeps the
        // loop below from reading past the view. The callback returns false to stop the walk.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            if (!f(static_cast<char32_t>(b))) return;
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for one, two or three extra
        // bytes. For C3 A9, C3 & 1F is 3, and (3 << 6) | 29 gives E9, the code point of é.
        char32_t cp = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        if (!f(cp)) return;
        i += static_cast<size_t>(extra) + 1;
    }
}

}  // namespace

// Holds one source for the face: a non-empty filePath wins over bytes. The open faces read from
// bytes in place, so the vector must not change or move its storage once Face has succeeded.
struct Font::Impl {
    std::vector<uint8_t> bytes;
    // A face read from disk as needed instead of from `bytes`.
    std::string filePath;
    int faceIndex = 0;
    // The face for glyphs this one lacks (see SetFallbackFile).
    bool hasFallback = false;
    // Set before the single attempt to open the fallback, so a bad path is not reopened and logged
    // again for each text. SetFallbackFile clears it.
    bool fallbackTried = false;
    std::filesystem::path fallbackPath;
    int fallbackIndex = 0;
    std::shared_ptr<Font> fallback;
    // Faces by pixel size and style: switching either on one face would flush its glyph cache.
    std::map<std::pair<int, int>, std::unique_ptr<TTF_Font, FaceCloser>> faces;

    // Returns the cached face for this size and style, opening it on first use; null for a size of
    // zero or less, a font with no source, or a failed open. Failures are not cached, so the next
    // call tries again. The map owns the result, so callers must not close it.
    TTF_Font* Face(int pixelSize, FontStyle style) {
        if (pixelSize <= 0 || (bytes.empty() && filePath.empty())) return nullptr;
        auto key = std::make_pair(pixelSize, static_cast<int>(style));
        auto it = faces.find(key);
        if (it != faces.end()) return it->second.get();
        TTF_Font* f = nullptr;
        if (!filePath.empty()) {
            f = TTF_OpenFontIndex(filePath.c_str(), pixelSize, faceIndex);
        } else {
            // SDL_RWFromConstMem does not copy the data. The 1 passed on the next line hands the
            // stream to SDL_ttf, which closes it with the font; the 0 picks the first face of a
            // collection.
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            f = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, 0) : nullptr;
        }
        if (!f) return nullptr;
        TTF_SetFontStyle(f, TtfStyle(style));
        faces.emplace(key, std::unique_ptr<TTF_Font, FaceCloser>(f));
        return f;
    }
};

Font::Font() : _impl(std::make_unique<Impl>()), _id(NextFontId()) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() {
    _impl->faces.clear();
}

bool Font::HasGlyph(char32_t cp) const {
    // Which glyphs a face has does not depend on its size, so this reuses the 16-pixel face the
    // loaders have already opened.
    TTF_Font* f = _impl->Face(16, FontStyle::Normal);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

bool Font::LacksGlyphsOf(std::string_view utf8) const {
    bool lacks = false;
    ForEachNonAscii(utf8, [&](char32_t cp) {
        // Returning false at the first missing glyph ends the walk, so lacks keeps the answer for
        // that character.
        lacks = !HasGlyph(cp);
        return !lacks;
    });
    return lacks;
}

// Opens nothing yet. Dropping the old fallback makes any reference FaceFor returned to it invalid,
// and clearing fallbackTried lets the new path have its own attempt.
void Font::SetFallbackFile(std::filesystem::path file, int faceIndex) {
    _impl->hasFallback = true;
    _impl->fallbackTried = false;
    _impl->fallbackPath = std::move(file);
    _impl->fallbackIndex = faceIndex;
    _impl->fallback.reset();
}

const Font& Font::FaceFor(std::string_view utf8) const {
    Impl& i = *_impl;
    // The cheap flags are tested first, so a font with no usable fallback skips the glyph scan.
    if (!i.hasFallback || (i.fallbackTried && !i.fallback) || !LacksGlyphsOf(utf8)) return *this;
    if (!i.fallbackTried) {
        i.fallbackTried = true;
        if (i.fallbackPath.empty()) {
            Debug::Log("Font \"" + _name +
                       "\": no fallback font for the characters it lacks; they show as boxes");
        } else {
            i.fallback = OpenFontFile(i.fallbackPath, i.fallbackIndex);
            if (i.fallback)
                Debug::Log("Font \"" + _name + "\": characters it lacks come from " +
                           i.fallbackPath.string());
            else
                Debug::Log("Font \"" + _name +
                           "\": the fallback font cannot be opened; characters it lacks show "
                           "as boxes");
        }
    }
    return i.fallback ? *i.fallback : *this;
}

Vector2 Font::Measure(std::string_view utf8, int pixelSize, FontStyle style) const {
    // The fallback is opened without a fallback of its own, so its FaceFor returns itself and this
    // hand-over goes one level deep.
    if (const Font& face = FaceFor(utf8); &face != this) return face.Measure(utf8, pixelSize, style);
    TTF_Font* f = _impl->Face(pixelSize, style);
    if (!f || utf8.empty()) return {};
    // The view need not end in a null byte, which SDL_ttf's C string needs, hence the copy.
    std::string s(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Takes no text, so it answers for this face even where a text would be drawn in the fallback.
int Font::LineHeight(int pixelSize, FontStyle style) const {
    TTF_Font* f = _impl->Face(pixelSize, style);
    return f ? TTF_FontLineSkip(f) : 0;
}

std::shared_ptr<Texture> Font::Render(const std::string& utf8, int pixelSize, int wrapWidth,
                                      TextLineAlign align, FontStyle style) const {
    if (utf8.empty()) return nullptr;
    if (const Font& face = FaceFor(utf8); &face != this)
        return face.Render(utf8, pixelSize, wrapWidth, align, style);
    TTF_Font* f = _impl->Face(pixelSize, style);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surf;
    bool multiLine = utf8.find('\n') != std::string::npos;
    if (wrapWidth > 0 && !multiLine) {
        // A wrapped run is as wide as the wrap width; one that fits on a line is kept tight.
        int w = 0, h = 0;
        // With a wrap width of 200, a text 150 wide gets wrapWidth 0 and takes the unwrapped path,
        // giving a texture 150 wide. If measuring fails, the wrap width stays.
        if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0 && w <= wrapWidth) wrapWidth = 0;
    }
    if (wrapWidth > 0 || multiLine) {
        // Alignment is state on the cached face, shared by later calls, so it is set before each
        // wrapped render. A wrap width of 0 here breaks at newlines alone.
        TTF_SetFontWrappedAlign(f, TtfAlign(align));
        surf.reset(TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white,
                                                  static_cast<Uint32>(std::max(0, wrapWidth))));
    } else {
        surf.reset(TTF_RenderUTF8_Blended(f, utf8.c_str(), white));
    }
    if (!surf) return nullptr;
    // RGBA32 means the bytes lie in R, G, B, A order on any endianness, four per pixel as the copy
    // below assumes.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surf.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->width = rgba->w;
    tex->height = rgba->h;
    tex->pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Surface rows may be padded to pitch bytes while the texture is packed at width * 4, so rows
    // are copied one by one.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(tex->pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return tex;
}

std::shared_ptr<Font> LoadFontFromStream(ReadStream& stream, std::string name) {
    if (!EnsureTtf()) return nullptr;
    // The constructor is private and open to this friend, which make_shared is not, hence the
    // plain new.
    std::shared_ptr<Font> font(new Font());
    font->_name = std::move(name);
    font->_impl->bytes = ReadAll(stream);
    // Opening one size proves that the bytes are a font before anyone draws with them.
    if (!font->_impl->Face(16, FontStyle::Normal)) {
        Debug::LogError("Font \"" + font->_name + "\" could not be opened: " + TTF_GetError());
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> OpenFontFile(const std::filesystem::path& path, int faceIndex) {
    if (!EnsureTtf()) return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->_name = path.stem().string();
    // Setting filePath makes Face open the file by path; bytes stays empty.
    font->_impl->filePath = path.string();
    font->_impl->faceIndex = faceIndex;
    if (!font->_impl->Face(16, FontStyle::Normal)) {
        Debug::LogError("Font file \"" + path.string() + "\" could not be opened: " + TTF_GetError());
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> LoadFontFromFile(const std::filesystem::path& path) {
    auto stream = OpenFileStream(path);
    if (!stream) {
        Debug::LogError("Font file not found: " + path.string());
        return nullptr;
    }
    return LoadFontFromStream(*stream, path.stem().string());
}

}  // namespace engine
