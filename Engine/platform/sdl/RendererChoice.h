#pragma once
// Which of SDL's renderers a desktop window should use. Without a GPU device SDL's OpenGL
// renderer runs on a CPU rasterizer that maps a compiler's worth of libraries into the process
// and keeps more than a core busy; SDL's own software renderer draws this game at full rate for
// a fraction of both. A renderer the user names in SDL_RENDER_DRIVER always wins.
#include <filesystem>

namespace engine {

// True when the device folder shows a GPU: a DRM node under dri/ or NVIDIA's control device.
bool HasGpuDevice(const std::filesystem::path& devices = "/dev");

// Whether SDL's software renderer will draw: the user named it in SDL_RENDER_DRIVER, or named
// none on desktop Linux without a GPU device. Asks SDL nothing, so it may come before SDL's
// first call.
bool SoftwareRendererExpected();

// On desktop Linux without a GPU device and without a user's choice, asks SDL for its software
// renderer (before the window opens). True when it did.
bool PreferSoftwareRendererWithoutGpu();

}  // namespace engine
