/*
 * Guards against blank pictures, both in the screenshots stored for the README and in a frame
 * drawn by the real window. Each picture is loaded and its spread of brightness must exceed 10 on
 * a scale of 0 to 255.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/render/TextureLoader.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The spread of brightness over the picture: a blank (one-colour) frame has none.
double BrightnessSpread(const engine::Texture& t) {
    // Standard deviation in one pass, from the sums of y and of y squared. Half black and half
    // white gives a mean of 127.5 and a mean square of 32512.5, so the spread is 127.5.
    double sum = 0, sq = 0;
    const size_t n = static_cast<size_t>(t.width) * static_cast<size_t>(t.height);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &t.pixels[i * 4];
        // The Rec. 709 weights add up to 1, which keeps y within 0 to 255; alpha is ignored.
        double y = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += y;
        sq += y * y;
    }
    double mean = sum / static_cast<double>(n);
    // Rounding can push the difference slightly below zero for a one-colour picture, and the
    // square root would then be NaN.
    return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
}

TEST(Screenshots, TheReadmeScreenshotsAreThereAndNotBlank) {
    const fs::path dir = fs::path(TAMSINE_SOURCE_DIR) / "docs" / "screenshots";
    for (const char* name : {"start", "title", "play", "pause", "fail", "win", "songs", "results", "results-precise", "settings"}) {
        fs::path png = dir / (std::string(name) + ".png");
        auto tex = engine::LoadTextureFromFile(png);
        ASSERT_TRUE(tex) << png;
        EXPECT_GE(tex->width, 200) << png;
        EXPECT_GT(BrightnessSpread(*tex), 10.0) << png << " looks blank";
    }
}

TEST(Screenshots, TheRealWindowDrawsTheStartScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on";
    const fs::path out =
        fs::temp_directory_path() / ("tamsine-window-" + std::to_string(::getpid()) + ".png");
    // The dummy audio driver removes the need for a sound device. The run lasts 2.5 s so that the
    // screenshot at 2 s falls inside it.
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + TAMSINE_EXECUTABLE +
                      "' --seconds 2.5 --log /dev/null --data '" + (out.string() + ".data") +
                      "' --screenshot 2:'" + out.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto tex = engine::LoadTextureFromFile(out);
    ASSERT_TRUE(tex);
    EXPECT_GT(BrightnessSpread(*tex), 10.0);
    fs::remove(out);
    fs::remove_all(out.string() + ".data");
}

}  // namespace
}  // namespace app
