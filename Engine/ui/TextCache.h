#pragma once
// Rendered text runs kept between frames: a text is rasterised once for its string, font,
// pixel size, wrap width, line alignment and style, and drawn tinted by its colour, so a
// colour tween never re-renders it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Engine/render/Texture.h"
#include "Engine/ui/Font.h"

namespace engine {

class TextCache {
public:
    std::shared_ptr<const Texture> Get(const Font& font, const std::string& text, int pixelSize,
                                       int wrapWidth, TextLineAlign align, FontStyle style);
    // Forgets runs that no text shows any more and no one has asked for in a while.
    void EndFrame();
    size_t size() const { return _entries.size(); }
    size_t renders() const { return _renders; }

    static constexpr int64_t kKeepFrames = 120;

private:
    struct Entry {
        std::shared_ptr<const Texture> texture;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> _entries;
    std::string _key;  // reused buffer
    int64_t _frame = 0;
    size_t _renders = 0;
};

}  // namespace engine
