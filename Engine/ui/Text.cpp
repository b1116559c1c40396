/*
 * Measures text and draws it as one textured quad. Populate works out the pixel size and wrap
 * width, fetches a rendered run only when one of its inputs differs from the run last drawn, then
 * places it in the rectangle by the alignment. Sizes are canvas units outside and pixels inside
 * the texture, with pixelScale converting between them.
 */
#include "Engine/ui/Text.h"

#include <cmath>

#include "Engine/core/World.h"
#include "Engine/ui/TextCache.h"
#include "Engine/ui/UIService.h"

namespace engine {

namespace {
// Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so column
// 5 % 3 = 2 and row 5 / 3 = 1.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower
}  // namespace

Text::Text() {
    _color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1);
}

Vector2 Text::preferredSize() const {
    const Font* f = font.get();
    if (!f && gameObject())
        if (auto* ui = world().Find<UIService>()) f = ui->defaultFont().get();
    if (!f || text.empty() || fontSize <= 0) return {};
    float w = 0;
    int lines = 0;
    size_t start = 0;
    // The <= lets a trailing newline count as an empty last line: "a\n" measures two lines.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line(text.data() + start, (nl == std::string::npos ? text.size() : nl) - start);
        w = std::max(w, f->Measure(line, fontSize, fontStyle).x);
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return {w, static_cast<float>(lines * f->LineHeight(fontSize, fontStyle))};
}

void Text::Populate(UIDrawContext& ctx) const {
    const Font* f = font ? font.get() : ctx.defaultFont.get();
    if (!f || text.empty() || fontSize <= 0 || ctx.pixelScale <= 0) {
        _drawn = {};  // lets the cache forget the run this text no longer shows
        return;
    }
    Color c = drawColor();
    c.a *= ctx.alpha;
    // Leaves _drawn alone, so a faded-out run stays held and is ready when the text fades back in.
    if (c.a <= 0) return;
    // Rasterised at the screen's pixel size, so a scaled-up canvas stays sharp.
    int px = static_cast<int>(std::lround(fontSize * ctx.pixelScale));
    if (px <= 0) return;
    int wrap = 0;
    // Zero stands for no wrapping, so a very narrow rectangle is kept at one pixel or more.
    if (horizontalOverflow == HorizontalWrapMode::Wrap && ctx.rect.width > 0)
        wrap = std::max(1, static_cast<int>(std::floor(ctx.rect.width * ctx.pixelScale + 0.5f)));
    auto lineAlign = static_cast<TextLineAlign>(Column(alignment));

    // Colour is not compared because it only tints the quad. A null texture is asked for again
    // each time.
    if (!_drawn.texture || _drawn.text != text || _drawn.fontId != f->id() || _drawn.pixelSize != px ||
        _drawn.wrapWidth != wrap || _drawn.alignment != alignment || _drawn.style != fontStyle) {
        _drawn.text = text;
        _drawn.fontId = f->id();
        _drawn.pixelSize = px;
        _drawn.wrapWidth = wrap;
        _drawn.alignment = alignment;
        _drawn.style = fontStyle;
        _drawn.texture =
            ctx.texts ? ctx.texts->Get(*f, text, px, wrap, lineAlign, fontStyle)
                      : std::shared_ptr<const Texture>(f->Render(text, px, wrap, lineAlign, fontStyle));
    }
    const auto& tex = _drawn.texture;
    if (!tex || tex->width <= 0 || tex->height <= 0) return;

    // Back to canvas units: a texture 30 pixels wide at scale 1.5 takes 20 units.
    float w = tex->width / ctx.pixelScale, h = tex->height / ctx.pixelScale;
    const Rect& r = ctx.rect;
    float x = Column(alignment) == 0   ? r.xMin()
              : Column(alignment) == 1 ? r.center().x - w * 0.5f
                                       : r.xMax() - w;
    float y = Row(alignment) == 0 ? r.yMax() - h : Row(alignment) == 1 ? r.center().y - h * 0.5f : r.yMin();

    const Affine2D& m = ctx.world;
    if (m.AxisAligned() && std::fabs(m.a - ctx.pixelScale) < 1e-4f &&
        std::fabs(m.d - ctx.pixelScale) < 1e-4f) {
        // Unrotated and unscaled beyond the canvas: one texel per screen pixel, on whole pixels.
        Vector2 bl = m.Apply({x, y});
        // A fractional corner would spread each texel over neighbouring pixels and blur the
        // glyphs.
        bl = {std::round(bl.x), std::round(bl.y)};
        Affine2D snapped = Affine2D::Translate(bl);
        EmitQuad(*ctx.list, tex, snapped,
                 Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)), 0, 0, 1, 1, c);
        return;
    }
    EmitQuad(*ctx.list, tex, m, Rect(x, y, w, h), 0, 0, 1, 1, c);
}

}  // namespace engine
