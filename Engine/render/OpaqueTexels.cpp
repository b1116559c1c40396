#include "Engine/render/OpaqueTexels.h"

#include <cstring>

namespace engine {

bool AllOpaque(const uint8_t* rows, size_t pitch, int width, int height) {
    // Two texels at a time ANDed together, a row at a time without a test per texel: a
    // full-screen picture is scanned as it is uploaded, before its first frame.
    static constexpr uint8_t kAlphaOnly[8] = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
    uint64_t alpha = 0;
    std::memcpy(&alpha, kAlphaOnly, sizeof alpha);
    const size_t pairs = static_cast<size_t>(width) / 2;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(y) * pitch;
        uint64_t all = ~uint64_t{0};
        for (size_t i = 0; i < pairs; ++i) {
            uint64_t two = 0;
            std::memcpy(&two, row + i * 8, sizeof two);
            all &= two;
        }
        if (width % 2 != 0) {
            // The last texel alone, its alpha standing in for both halves.
            uint64_t last = ~uint64_t{0};
            std::memcpy(&last, row + pairs * 8, 4);
            all &= last;
        }
        if ((all & alpha) != alpha) return false;
    }
    return true;
}

}  // namespace engine
