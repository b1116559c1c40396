#pragma once
// Decodes the first scene's pictures on a thread of its own while the window opens. Starting SDL's
// video and decoding the start screen's full-screen picture take about as long each, and the first
// frame needs both; side by side, the first frame comes that much sooner.
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class ResourceStore;
}

namespace app {

class PictureWarmup {
public:
    PictureWarmup() = default;
    ~PictureWarmup();
    PictureWarmup(const PictureWarmup&) = delete;
    PictureWarmup& operator=(const PictureWarmup&) = delete;

    // Starts decoding the pictures that the scene file names (`scene`, or the build list's first
    // scene), from the assets folder on disk. Nothing is shared with the world while it runs.
    void Start(std::filesystem::path assets, std::optional<std::string> scene);
    // Waits for the decoding; each picture's pixels go to the store's sprite of that path when the
    // scene loaded it, it is not decoded yet and the store reads the very bytes that were decoded.
    // How many pictures were given their pixels. Main thread, once the first scene is loaded.
    int Install(engine::ResourceStore& store);

    struct Picture {
        std::string path;  // resource path, as the scene names it
        std::vector<uint8_t> bytes;
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
    };

private:
    void Run(const std::filesystem::path& assets, const std::optional<std::string>& scene);

    std::thread _thread;
    std::vector<Picture> _pictures;  // the thread's until it is joined
};

// The resource paths a scene file names that are pictures in the assets folder: every string of
// the file for which Resources/<string>.png exists, each once, in the order found.
std::vector<std::string> PicturesNamedIn(const std::string& sceneText, const std::filesystem::path& assets);
// The same for the scene `scene`, or the build list's first scene; empty when it cannot be read.
std::vector<std::string> PicturesOfFirstScene(const std::filesystem::path& assets,
                                              const std::optional<std::string>& scene);

}  // namespace app
