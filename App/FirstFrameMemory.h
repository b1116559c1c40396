#pragma once
// Memory for the first frame's large pictures, made ready on threads of their own while the
// window opens.
//
// On SDL's software renderer every picture drawn is a texture that SDL allocates and zero-fills,
// and a picture covering the window is scaled once into a window-sized copy: for the start
// screen, 8 MB and twice 2 MB of fresh pages, whose first touches cost the first frame several
// milliseconds on a virtual machine. Blocks of those sizes are touched beforehand, and SDL takes
// them as it allocates (Engine/platform/sdl/SdlAllocations.h).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class PrefaultedBlocks;
}

namespace app {

class FirstFrameMemory {
public:
    explicit FirstFrameMemory(engine::PrefaultedBlocks& blocks) : _blocks(blocks) {}
    ~FirstFrameMemory();  // waits for the threads
    FirstFrameMemory(const FirstFrameMemory&) = delete;
    FirstFrameMemory& operator=(const FirstFrameMemory&) = delete;

    // Starts making a block ready, one after another on a thread, for each picture of a megabyte
    // or more that the first scene names (`scene`, or the build list's first scene).
    void StartForPictures(const std::filesystem::path& assets, const std::optional<std::string>& scene);
    // Starts making two window-sized blocks ready: a picture scaled to the window, and SDL's own
    // scratch copy of one that overhangs it.
    void StartForWindow(int pixelWidth, int pixelHeight);
    // After the first frame: waits for the threads and lets go of the blocks nobody took.
    void Finish();

private:
    void Start(std::function<void()> work);

    engine::PrefaultedBlocks& _blocks;
    std::vector<std::thread> _threads;
};

}  // namespace app
