#include "App/FirstFrameMemory.h"

#include <fstream>
#include <system_error>

#include "App/PictureWarmup.h"
#include "Engine/platform/sdl/PrefaultedBlocks.h"
#include "Engine/render/PngRows.h"

namespace app {

namespace {
constexpr size_t kLarge = size_t{1} << 20;  // as SDL's allocations take blocks from

size_t RgbaBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}
}  // namespace

FirstFrameMemory::~FirstFrameMemory() {
    for (std::thread& t : _threads)
        if (t.joinable()) t.join();
}

void FirstFrameMemory::Start(std::function<void()> work) {
    try {
        _threads.emplace_back(std::move(work));
    } catch (const std::system_error&) {
        // No thread: SDL allocates as it always did.
    }
}

void FirstFrameMemory::StartForPictures(const std::filesystem::path& assets,
                                        const std::optional<std::string>& scene) {
    // The scene file and the pictures' headers are read on the thread too: the window is opened
    // meanwhile.
    Start([this, assets, scene] {
        for (const std::string& path : PicturesOfFirstScene(assets, scene)) {
            std::ifstream in(assets / "Resources" / (path + ".png"), std::ios::binary);
            std::vector<uint8_t> head(33);  // the signature and the whole header chunk
            if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())))
                continue;
            if (int w = 0, h = 0; engine::PngSize(head, w, h) && RgbaBytes(w, h) >= kLarge)
                _blocks.Prepare(RgbaBytes(w, h) + engine::PrefaultedBlocks::kSlack);
        }
    });
}

void FirstFrameMemory::StartForWindow(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || RgbaBytes(pixelWidth, pixelHeight) < kLarge) return;
    const size_t bytes = RgbaBytes(pixelWidth, pixelHeight) + engine::PrefaultedBlocks::kSlack;
    for (int i = 0; i < 2; ++i)
        Start([this, bytes] { _blocks.Prepare(bytes); });
}

void FirstFrameMemory::Finish() {
    for (std::thread& t : _threads)
        if (t.joinable()) t.join();
    _threads.clear();
    _blocks.DropUntaken();
}

}  // namespace app
