#include "App/FirstFrameMemory.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "App/PictureWarmup.h"
#include "Engine/platform/sdl/PrefaultedBlocks.h"

namespace app {

namespace {
constexpr size_t kLarge = size_t{1} << 20;  // as SDL's allocations take blocks from

size_t RgbaBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}
}  // namespace

bool PngHeaderSize(const std::vector<uint8_t>& head, int& width, int& height) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (head.size() < 24 || std::memcmp(head.data(), kSignature, 8) != 0 ||
        std::memcmp(&head[12], "IHDR", 4) != 0)
        return false;
    auto be32 = [&](size_t at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

FirstFrameMemory::~FirstFrameMemory() {
    for (std::thread& t : _threads)
        if (t.joinable()) t.join();
}

void FirstFrameMemory::Start(size_t bytes) {
    try {
        _threads.emplace_back([this, bytes] { _blocks.Prepare(bytes + engine::PrefaultedBlocks::kSlack); });
    } catch (const std::system_error&) {
        // No thread: SDL allocates as it always did.
    }
}

void FirstFrameMemory::StartForPictures(const std::filesystem::path& assets,
                                        const std::optional<std::string>& scene) {
    // The scene file and the pictures' headers are read on the thread too: the window is opened
    // meanwhile.
    try {
        _threads.emplace_back([this, assets, scene] {
            for (const std::string& path : PicturesOfFirstScene(assets, scene)) {
                std::ifstream in(assets / "Resources" / (path + ".png"), std::ios::binary);
                std::vector<uint8_t> head(24);
                if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())))
                    continue;
                if (int w = 0, h = 0; PngHeaderSize(head, w, h) && RgbaBytes(w, h) >= kLarge)
                    _blocks.Prepare(RgbaBytes(w, h) + engine::PrefaultedBlocks::kSlack);
            }
        });
    } catch (const std::system_error&) {
        // No thread: SDL allocates as it always did.
    }
}

void FirstFrameMemory::StartForWindow(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || RgbaBytes(pixelWidth, pixelHeight) < kLarge) return;
    Start(RgbaBytes(pixelWidth, pixelHeight));
    Start(RgbaBytes(pixelWidth, pixelHeight));
}

void FirstFrameMemory::Finish() {
    for (std::thread& t : _threads)
        if (t.joinable()) t.join();
    _threads.clear();
    _blocks.DropUntaken();
}

}  // namespace app
