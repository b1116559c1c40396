/*
 * Lists system CJK fonts in order of preference and picks the first one present on disk, without
 * opening it or checking its contents.
 */
#include "Engine/ui/FallbackFont.h"

#include <system_error>

namespace engine {

std::vector<FontFace> CjkFallbackCandidates() {
    // Faces of the Noto collections: 0 JP, 1 KR, 2 SC, 3 TC, 4 HK.
    return {
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
        {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0},
        {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0},
    };
}

std::optional<FontFace> FindFallbackFont(const std::vector<FontFace>& candidates) {
    for (const FontFace& face : candidates) {
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(face.file, ec)) return face;
    }
    return std::nullopt;
}

}  // namespace engine
