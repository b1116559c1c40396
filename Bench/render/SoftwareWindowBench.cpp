// Cost of drawing a frame like the game's in a window with SDL's software renderer (a machine
// without a GPU): a full-screen background, a see-through bar stretched over the top, scaled
// buttons and icons, and texts. Argument 0 scales and blends every picture each frame; 1 copies
// opaque pictures and pre-scales full-screen ones; 2 also pre-scales pictures at steady sizes and
// lets go of large uploads drawn only pre-scaled. Needs a display (run it under xvfb-run);
// without one it is skipped.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "Engine/platform/sdl/SdlHost.h"
#include "Engine/render/DrawList.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

std::shared_ptr<Texture> Noise(int width, int height, bool opaque, uint32_t seed) {
    auto tex = std::make_shared<Texture>();
    tex->width = width;
    tex->height = height;
    tex->pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < tex->pixels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        tex->pixels[i] = static_cast<uint8_t>(i % 4 != 3 ? seed >> 24 : opaque ? 255 : seed >> 24);
    }
    return tex;
}

// A rectangle at (x, y) from the list's bottom-left, in its pixels.
DrawQuad Rect(std::shared_ptr<const Texture> tex, float x, float y, float w, float h,
              Color c = Color::White()) {
    DrawQuad q;
    q.texture = std::move(tex);
    const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i)
        q.v[i] = {xs[i], ys[i], us[i], vs[i], c};
    return q;
}

DrawList GameLikeFrame() {
    DrawList list;
    list.width = kWidth;
    list.height = kHeight;
    list.quads.push_back(Rect(Noise(1080, 1920, true, 1), 0, 0, kWidth, kHeight));
    list.quads.push_back(Rect(Noise(4, 4, true, 2), 0, kHeight - 95, kWidth, 95, Color(1, 1, 1, 0.45f)));
    auto button = Noise(256, 256, false, 3);
    list.quads.push_back(Rect(button, 300, 80, 180, 180));
    list.quads.push_back(Rect(button, 60, 80, 150, 150));
    list.quads.push_back(Rect(button, 450, 880, 72, 72));
    auto icon = Noise(64, 64, false, 4);
    for (int i = 0; i < 20; ++i)
        list.quads.push_back(Rect(icon, 20.0f + 25 * i, 500.0f + (i % 3) * 10, 33, 33));
    for (int i = 0; i < 6; ++i)
        list.quads.push_back(Rect(Noise(250, 40, false, 10 + i), 140, 300.0f + 45 * i, 250, 40));
    return list;
}

void BM_SoftwareWindowFrame(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SdlHost host;
    if (!host.Open("Tamsine render bench", kWidth, kHeight)) {
        state.SkipWithError("no display to open a window on");
        return;
    }
    SdlRenderer& r = host.renderer();
    r.prescaleFullScreen = r.copyOpaque = state.range(0) >= 1;
    r.prescaleSteadySizes = r.releaseScaledSources = state.range(0) >= 2;
    const DrawList list = GameLikeFrame();
    for (int i = 0; i < 3; ++i)  // uploads and pre-scaled copies made
        host.Present(list);
    for (auto _ : state)
        host.Present(list);
    state.counters["held_uploads"] = static_cast<double>(r.heldUploadCount());
}
BENCHMARK(BM_SoftwareWindowFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
