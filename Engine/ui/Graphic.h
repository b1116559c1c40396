#pragma once
// Base of what the UI draws (images, texts): a colour, whether the pointer hits it, and the
// quads it adds to the frame.
#include <memory>
#include <string_view>
#include <tuple>

#include "Engine/core/Reflection.h"
#include "Engine/render/DrawList.h"
#include "Engine/ui/Rect.h"
#include "Engine/ui/UIComponent.h"

namespace engine {

class Font;
class TextCache;

// Where and how one graphic draws this frame.
struct UIDrawContext {
    DrawList* list = nullptr;
    Affine2D world;        // the element's local space to screen pixels
    Rect rect;             // the element's rectangle in its local space
    float alpha = 1;       // the canvas groups' alpha
    float pixelScale = 1;  // screen pixels per canvas unit (the canvas's scale factor)
    TextCache* texts = nullptr;
    std::shared_ptr<Font> defaultFont;
};

class Graphic : public UIComponent {
public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // When false the pointer passes through this graphic to whatever is below.
    bool raycastTarget = true;

    // A colour multiplied in at draw time by the widget that owns this graphic (a button's hover
    // and press tint); it leaves color() alone, so tweens and game code keep theirs.
    Color tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }
    // An alpha multiplied in at draw time (a toggle's checkmark, an empty field's placeholder).
    float fadeAlpha() const { return _fadeAlpha; }
    void SetFadeAlpha(float a) { _fadeAlpha = a; }
    // The colour the graphic is drawn with, before the canvas groups' alpha.
    Color drawColor() const {
        Color c = _color * _tint;
        c.a *= _fadeAlpha;
        return c;
    }

    virtual void Populate(UIDrawContext& ctx) const = 0;
    // Whether a point in the element's local space hits this graphic.
    virtual bool HitTest(Vector2 local, const Rect& rect) const { return rect.Contains(local); }

    static constexpr auto Fields() {
        return std::tuple{Field("color", &Graphic::_color), Field("raycastTarget", &Graphic::raycastTarget)};
    }

protected:
    Color _color = Color::White();

private:
    Color _tint = Color::White();
    float _fadeAlpha = 1;
};

// Appends one quad covering `local` (in the element's space) mapped by `world`. UVs are
// (u0, v0) at the top-left and (u1, v1) at the bottom-right, v = 0 at the texture's top row.
void EmitQuad(DrawList& list, std::shared_ptr<const Texture> texture, const Affine2D& world,
              const Rect& local, float u0, float v0, float u1, float v1, Color color);

}  // namespace engine
