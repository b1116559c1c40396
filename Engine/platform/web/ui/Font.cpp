// Text in the browser build: the shipped font rasterised by stb_truetype at the sizes the UI
// asks for, laid out like the desktop's text backend (pixel size = em size, line skip from the
// font's own line gap, wrapping at spaces and, inside a word too long for the line, at any
// character).
#include "Engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Engine/core/Log.h"
#include "Engine/core/ReadStream.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {

uint64_t NextFontId() {
    static uint64_t next = 0;  // main thread only
    // Counts before returning, so the first id is 1 and 0 is not handed out.
    return ++next;
}

// Code points of UTF-8 text; a malformed byte stands for itself.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Number of continuation bytes that the lead byte announces, or -1 when it cannot start a
        // sequence.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text also falls back to single bytes, which keeps
        // the reads below inside the string.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

bool IsSpace(char32_t c) {
    // A newline is left out, because Render splits paragraphs at it before it looks for spaces.
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

// The parsed face and its measurements. info points into bytes, so the buffer must stay unchanged
// for as long as the face is used.
struct Font::Impl {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    std::map<char32_t, int> glyphs;            // code point -> glyph index, as looked up

    struct Metrics {
        float scale = 0;
        int ascent = 0;  // pixels above the baseline
        int height = 0;  // ascent + descent, rounded up
        int lineSkip = 0;
    };

    // Scales the font's vertical measures to a pixel size, rounding up so that no row is cut off.
    // With a scale of 0.02, ascent 810, descent -190 and gap 90, the ascent is 17, the height 17 +
    // 4 = 21 and the line skip 22. The descent is negative below the baseline, hence the minus
    // signs.
    Metrics At(int pixelSize) const {
        Metrics m;
        m.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
        m.ascent = static_cast<int>(std::ceil(ascent * m.scale));
        m.height = m.ascent + static_cast<int>(std::ceil(-descent * m.scale));
        m.lineSkip = static_cast<int>(std::ceil((ascent - descent + lineGap) * m.scale));
        return m;
    }

    int Glyph(char32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0, the face's missing-glyph shape, is cached as well, so an absent character is
        // looked up only once.
        glyphs.emplace(cp, g);
        return g;
    }

    // Advance of one glyph in whole pixels (as a hinted rasteriser places them), with the kerning
    // towards the next one.
    int Advance(int glyph, int next, float scale) const {
        int adv = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &adv, &bearing);
        float kern = next >= 0 ? static_cast<float>(stbtt_GetGlyphKernAdvance(&info, glyph, next)) : 0.0f;
        // Rounding per glyph keeps the pen on whole pixels. An advance of 500 with kerning -40 at
        // scale 0.02 is 9.2, so 9 pixels.
        return static_cast<int>(std::lround((static_cast<float>(adv) + kern) * scale));
    }

    // Sums the advances of [from, to). The last glyph gets no kerning, since what follows is
    // outside the range; Render moves its pen by the same rule, so measured and drawn widths
    // agree.
    int Width(const std::vector<char32_t>& cps, size_t from, size_t to, float scale, bool bold) {
        int w = 0;
        for (size_t i = from; i < to; ++i)
            w += Advance(Glyph(cps[i]), i + 1 < to ? Glyph(cps[i + 1]) : -1, scale);
        // Bold is drawn twice, one pixel apart, which widens the whole run by a single pixel. An
        // empty range stays 0.
        return w + (bold && to > from ? 1 : 0);
    }
};

Font::Font() : _impl(std::make_unique<Impl>()), _id(NextFontId()) {}

Font::~Font() = default;

bool Font::HasGlyph(char32_t cp) const {
    return _impl->Glyph(cp) != 0;
}

// Measures the text as one unbroken run: there is no wrapping, and the height is that of a single
// line.
Vector2 Font::Measure(std::string_view utf8, int pixelSize, FontStyle style) const {
    if (utf8.empty() || pixelSize <= 0) return {};
    const Impl::Metrics m = _impl->At(pixelSize);
    const std::vector<char32_t> cps = Decode(utf8);
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    return {static_cast<float>(_impl->Width(cps, 0, cps.size(), m.scale, bold)),
            static_cast<float>(m.height)};
}

int Font::LineHeight(int pixelSize, FontStyle) const {
    // Distance from one baseline to the next, which may differ from the height that Measure gives.
    return pixelSize > 0 ? _impl->At(pixelSize).lineSkip : 0;
}

// Lays the text out into lines, draws the glyphs into a one-byte coverage map, then turns that
// into a texture. Null means there is nothing to draw.
std::shared_ptr<Texture> Font::Render(const std::string& utf8, int pixelSize, int wrapWidth,
                                      TextLineAlign align, FontStyle style) const {
    if (utf8.empty() || pixelSize <= 0) return nullptr;
    Impl& impl = *_impl;
    const Impl::Metrics m = impl.At(pixelSize);
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    const std::vector<char32_t> cps = Decode(utf8);

    // Lines as [from, to) ranges of code points, broken at newlines and at the wrap width.
    struct Line {
        size_t from, to;
        int width;
    };
    std::vector<Line> lines;
    const bool multiLine = std::find(cps.begin(), cps.end(), U'\n') != cps.end();
    int fullWidth = impl.Width(cps, 0, cps.size(), m.scale, bold);
    // A single line that fits drops the wrap width, so its texture is only as wide as the text and
    // alignment has no effect. Text 120 wide with a wrap width of 200 gives 120 columns, before
    // any slant.
    if (wrapWidth > 0 && !multiLine && fullWidth <= wrapWidth) wrapWidth = 0;
    size_t start = 0;
    // The test includes the end of the text, so a newline in last place still adds an empty line.
    while (start <= cps.size()) {
        size_t end = start;
        while (end < cps.size() && cps[end] != U'\n')
            ++end;
        // One paragraph: greedy breaking at the last space that fits, or at the last character.
        size_t from = start;
        while (true) {
            if (wrapWidth <= 0 || impl.Width(cps, from, end, m.scale, bold) <= wrapWidth) {
                lines.push_back({from, end, impl.Width(cps, from, end, m.scale, bold)});
                break;
            }
            // This minimum also guarantees progress when one character is wider than the wrap
            // width.
            size_t fit = from + 1;  // at least one character per line
            while (fit < end && impl.Width(cps, from, fit + 1, m.scale, bold) <= wrapWidth)
                ++fit;
            size_t cut = fit;
            // Walks back from the longest fit to a position beside a space. In "aa bbb" with room
            // for five characters, it goes from 5 to 3, just after the space. If there is none,
            // cut stays at fit and the word is split.
            for (size_t k = fit; k > from; --k)
                if (IsSpace(cps[k - 1]) || (k < end && IsSpace(cps[k]))) {
                    cut = k;
                    break;
                }
            size_t lineEnd = cut;
            // Spaces at the break are left off the line, so that they do not shift centred or
            // right-aligned text. The next line skips its leading ones too.
            while (lineEnd > from && IsSpace(cps[lineEnd - 1]))
                --lineEnd;
            lines.push_back({from, lineEnd, impl.Width(cps, from, lineEnd, m.scale, bold)});
            from = cut;
            while (from < end && IsSpace(cps[from]))
                ++from;
            // Only spaces were left, so the paragraph ends without an empty line.
            if (from >= end) break;
        }
        if (end >= cps.size()) break;
        start = end + 1;
    }

    int width = 0;
    for (const Line& l : lines)
        width = std::max(width, l.width);
    // Wrapped text gets the full wrap width even when its lines are shorter, which gives alignment
    // a fixed box.
    if (wrapWidth > 0) width = wrapWidth;
    // Extra columns for the slant, a quarter of the line height rounded up: 6 for a height of 21.
    // No row is shifted further than this.
    const int italicSlant = italic ? (m.height + 3) / 4 : 0;
    width += italicSlant;
    const int height = static_cast<int>(lines.size() - 1) * m.lineSkip + m.height;
    if (width <= 0 || height <= 0) return nullptr;

    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::vector<uint8_t> glyphBitmap;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int pen = 0;
        if (wrapWidth > 0 || multiLine) {
            // The slant columns are not counted as free room, or right-aligned italics would run
            // out of the texture.
            const int room = width - italicSlant - line.width;
            if (align == TextLineAlign::Center) pen = room / 2;
            if (align == TextLineAlign::Right) pen = room;
        }
        const int baseline = static_cast<int>(li) * m.lineSkip + m.ascent;
        for (size_t i = line.from; i < line.to; ++i) {
            const int g = impl.Glyph(cps[i]);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(&impl.info, g, m.scale, m.scale, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyphBitmap.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
                stbtt_MakeGlyphBitmap(&impl.info, glyphBitmap.data(), gw, gh, gw, m.scale, m.scale, g);
                for (int y = 0; y < gh; ++y) {
                    // y0 is counted downwards from the baseline, so it is negative for ink above
                    // it.
                    const int row = baseline + y0 + y;
                    // Ink can reach outside the measured box, for example with a negative bearing,
                    // so rows here and columns below are checked before writing.
                    if (row < 0 || row >= height) continue;
                    const int shear = italic ? (italicSlant * (height - row)) / std::max(1, height) : 0;
                    for (int x = 0; x < gw; ++x) {
                        const uint8_t c = glyphBitmap[static_cast<size_t>(y) * gw + x];
                        if (!c) continue;
                        for (int b = 0; b <= (bold ? 1 : 0); ++b) {
                            const int col = pen + x0 + x + b + shear;
                            if (col < 0 || col >= width) continue;
                            uint8_t& dst = coverage[static_cast<size_t>(row) * width + col];
                            // Keeps the stronger coverage where glyphs or the two bold passes
                            // overlap. Adding could overflow the byte, and overwriting would cut
                            // into the neighbour's edge.
                            dst = std::max(dst, c);
                        }
                    }
                }
            }
            pen += impl.Advance(g, i + 1 < line.to ? impl.Glyph(cps[i + 1]) : -1, m.scale);
        }
    }

    auto tex = std::make_shared<Texture>();
    tex->width = width;
    tex->height = height;
    tex->pixels.resize(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        // Every pixel is white, with the shape only in alpha, so a tint can give the text its
        // colour.
        tex->pixels[i * 4 + 0] = tex->pixels[i * 4 + 1] = tex->pixels[i * 4 + 2] = 255;
        tex->pixels[i * 4 + 3] = coverage[i];
    }
    return tex;
}

std::shared_ptr<Font> LoadFontFromStream(ReadStream& stream, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->_name = std::move(name);
    Font::Impl& impl = *font->_impl;
    // The bytes must be in their final place before the face is initialised, because info keeps a
    // pointer to them.
    impl.bytes = ReadAll(stream);
    // Index 0 picks the first face of a collection. Empty data skips the call, which would read
    // the header.
    const int offset = impl.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.bytes.data(), offset)) {
        Debug::LogError("Font \"" + font->_name + "\" could not be opened: not a TrueType or OpenType font");
        return nullptr;
    }
    // Kept in font units, so that one loaded face serves all pixel sizes.
    stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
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

// The browser has no system fonts to fall back on: every text is drawn in the shipped face.
bool Font::LacksGlyphsOf(std::string_view utf8) const {
    for (char32_t cp : Decode(utf8))
        if (cp >= 0x80 && !HasGlyph(cp)) return true;
    return false;
}

void Font::SetFallbackFile(std::filesystem::path, int) {}

const Font& Font::FaceFor(std::string_view) const {
    return *this;
}

// The number is ignored, and the result is null when the file cannot be loaded.
std::shared_ptr<Font> OpenFontFile(const std::filesystem::path& path, int) {
    return LoadFontFromFile(path);
}

}  // namespace engine
