// The opaque-texel scan: one texel short of full alpha anywhere makes a picture not opaque;
// colour bytes and the padding after each row do not count.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Engine/render/OpaqueTexels.h"

namespace engine {
namespace {

TEST(OpaqueTexels, OneTexelBelowFullAlphaAnywhereMakesItNotOpaque) {
    // Odd sizes, so that a vector loop's remainder is reached; rows padded past the last texel.
    constexpr int kW = 37, kH = 5;
    constexpr size_t kPitch = kW * 4 + 12;
    struct Case {
        const char* name;
        size_t at;  // byte changed
        uint8_t value;
        bool opaque;
    };
    const Case cases[] = {
        {"untouched", 0, 0, true},
        {"colour byte zero", 2 * kPitch + 5 * 4 + 1, 0, true},
        {"first texel's alpha", 3, 254, false},
        {"last texel's alpha", (kH - 1) * kPitch + (kW - 1) * 4 + 3, 0, false},
        {"middle row, odd texel", 2 * kPitch + 17 * 4 + 3, 0x7F, false},
        {"padding after a row", 1 * kPitch + kW * 4 + 3, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rows(kPitch * kH, 0xFF);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                rows[y * kPitch + x * 4] = static_cast<uint8_t>(x * 7 + y);  // some colour
        if (c.at != 0 || c.value != 0) rows[c.at] = c.value;
        EXPECT_EQ(AllOpaque(rows.data(), kPitch, kW, kH), c.opaque) << c.name;
    }
}

}  // namespace
}  // namespace engine
