#pragma once
// A UTF-8 text drawn in the element's rectangle with a font, a size in canvas units, an
// alignment, and optional wrapping at the rectangle's width.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "Engine/ui/Font.h"
#include "Engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Text";
    const char* TypeName() const override { return "Text"; }

    Text();

    std::string text;
    // Null: the UI's default font.
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Wrap breaks lines at the rectangle's width; Overflow lets them run past it.
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    // The size in canvas units the text takes, one line per newline (its font, else the UI's
    // default font); zero without either.
    Vector2 preferredSize() const;

    void Populate(UIDrawContext& ctx) const override;

    static constexpr auto Fields() {
        return std::tuple_cat(
            Graphic::Fields(),
            std::tuple{Field("text", &Text::text), Field("font", &Text::font),
                       Field("fontSize", &Text::fontSize), Field("fontStyle", &Text::fontStyle),
                       Field("alignment", &Text::alignment),
                       Field("horizontalOverflow", &Text::horizontalOverflow)});
    }

private:
    // The run drawn last frame, so an unchanged text skips the cache lookup.
    struct Drawn {
        std::string text;
        uint64_t fontId = 0;
        int pixelSize = 0;
        int wrapWidth = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        FontStyle style = FontStyle::Normal;
        std::shared_ptr<const Texture> texture;
    };
    mutable Drawn _drawn;
};

}  // namespace engine
