/*
 * Looks up a rendered run by a string built from everything that shapes it, and renders it on a
 * miss. EndFrame advances the frame count and drops stale runs.
 */
#include "Engine/ui/TextCache.h"

namespace engine {

std::shared_ptr<const Texture> TextCache::Get(const Font& font, const std::string& text, int pixelSize,
                                              int wrapWidth, TextLineAlign align, FontStyle style) {
    _key.clear();
    _key += std::to_string(font.id());
    _key += '|';
    _key += std::to_string(pixelSize);
    _key += '|';
    _key += std::to_string(wrapWidth);
    _key += '|';
    _key += static_cast<char>('0' + static_cast<int>(align));
    _key += static_cast<char>('0' + static_cast<int>(style));
    _key += '|';
    // The text goes last, so a '|' inside it cannot be mistaken for a separator.
    _key += text;
    auto it = _entries.find(_key);
    if (it == _entries.end()) {
        ++_renders;
        it = _entries.emplace(_key, Entry{font.Render(text, pixelSize, wrapWidth, align, style), _frame})
                 .first;
    }
    it->second.lastUsed = _frame;
    return it->second.texture;
}

void TextCache::EndFrame() {
    ++_frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A run a text still shows is held outside the cache and stays.
        bool shown = it->second.texture && it->second.texture.use_count() > 1;
        // Both tests matter: a text that keeps its run stops calling Get, so lastUsed goes stale
        // while the run is still shown.
        if (!shown && _frame - it->second.lastUsed > kKeepFrames)
            it = _entries.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
