#pragma once
// A font face read from a packed file, rasterised by the text backend at whatever pixel sizes
// the UI asks for. The bytes stay in memory for the font's life; each size opens its own face.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/core/Math.h"
#include "Engine/render/Texture.h"

namespace engine {

class ReadStream;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextLineAlign { Left, Center, Right };

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return _name; }
    uint64_t id() const { return _id; }

    // Whether the face has a glyph of its own for this code point (not the missing-glyph box).
    bool HasGlyph(char32_t codePoint) const;
    // True when `utf8` holds a character beyond ASCII that this face has no glyph for.
    bool LacksGlyphsOf(std::string_view utf8) const;

    // Texts with characters this face lacks are measured and drawn whole in the face at `file`
    // (face `faceIndex` of a collection), read from disk when a text first needs it. An empty
    // path says there is none: such texts keep their boxes, and the first one writes one info
    // line. Without a call, texts are always drawn in this face.
    void SetFallbackFile(std::filesystem::path file, int faceIndex = 0);
    // The face a text is measured and drawn in: the fallback for texts this face lacks glyphs
    // of (once it could be opened), else this one.
    const Font& FaceFor(std::string_view utf8) const;
    // Size in pixels of the text laid out on one line (newlines not broken).
    Vector2 Measure(std::string_view utf8, int pixelSize, FontStyle style = FontStyle::Normal) const;
    // Distance between baselines in pixels.
    int LineHeight(int pixelSize, FontStyle style = FontStyle::Normal) const;
    // Renders white text (coverage in alpha) to a new texture; lines break at newlines and, when
    // wrapWidth > 0, at that many pixels. A text that breaks is as wide as the wrap width, its
    // lines aligned inside it; one that fits on a line is as wide as its glyphs. Null for empty
    // text or when the backend fails.
    std::shared_ptr<Texture> Render(const std::string& utf8, int pixelSize, int wrapWidth,
                                    TextLineAlign align, FontStyle style) const;

private:
    friend std::shared_ptr<Font> LoadFontFromStream(ReadStream& stream, std::string name);
    friend std::shared_ptr<Font> OpenFontFile(const std::filesystem::path& path, int faceIndex);
    struct Impl;
    Font();
    std::unique_ptr<Impl> _impl;
    std::string _name;
    uint64_t _id = 0;
};

// Reads a TrueType or OpenType font (the first face of a collection). Null, with an error in the
// log, when the stream holds no font the backend can open.
std::shared_ptr<Font> LoadFontFromStream(ReadStream& stream, std::string name);
// The same for a file on disk; null when it cannot be opened.
std::shared_ptr<Font> LoadFontFromFile(const std::filesystem::path& path);
// Face `faceIndex` of the font file at `path`, read from disk as glyphs are needed rather than
// held in memory (large collections); null, with an error in the log, when it cannot be opened.
std::shared_ptr<Font> OpenFontFile(const std::filesystem::path& path, int faceIndex = 0);

}  // namespace engine
