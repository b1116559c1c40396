#pragma once
// A sprite drawn over the element's rectangle: stretched whole (simple) or as nine slices
// whose borders keep their size (sliced). Without a sprite it is a solid rectangle.
#include <memory>
#include <string_view>
#include <tuple>

#include "Engine/render/Sprite.h"
#include "Engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Image";
    const char* TypeName() const override { return "Image"; }

    enum class Type { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    // Simple only: fit the sprite's aspect inside the rectangle instead of stretching it.
    bool preserveAspect = false;
    // Sliced only: whether the middle slice is drawn.
    bool fillCenter = true;
    // Sliced only: sprite pixels per canvas unit of the borders, on top of the sprite's own
    // pixels-per-unit against the canvas's 100.
    float pixelsPerUnitMultiplier = 1;

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UIDrawContext& ctx) const override;

    static constexpr auto Fields() {
        return std::tuple_cat(Graphic::Fields(),
                              std::tuple{Field("sprite", &Image::sprite), Field("type", &Image::type),
                                         Field("preserveAspect", &Image::preserveAspect),
                                         Field("fillCenter", &Image::fillCenter),
                                         Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)});
    }

private:
    float UnitsPerSpritePixel() const;
    void PopulateSimple(UIDrawContext& ctx, Color c) const;
    void PopulateSliced(UIDrawContext& ctx, Color c) const;
};

}  // namespace engine
