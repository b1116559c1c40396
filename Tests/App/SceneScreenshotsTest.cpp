// What a player sees, pinned pixel by pixel: the README's scenes (start, title, mid-play, pause,
// fail, win) rendered by the headless runner at fixed moments, compared with the pictures stored
// under Tests/App/references. Any change to loading, culling, tweens or drawing that moves a
// single pixel fails here. After a change that is meant to be seen, make the references again:
//     TAMSINE_UPDATE_REFERENCES=1 build/Tests/App/app_tests --gtest_filter='SceneScreenshots*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/render/TextureLoader.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct SceneRun {
    std::string args;                // the runner's options, screenshots left out
    std::vector<std::string> shots;  // "T:name": the frame at T seconds, as references/name.png
};

// The moments of Tools/screenshots.sh on the virtual clock, plus a seed for the flower rain; the
// win is the built-in song played to its end by the bot.
const std::vector<SceneRun> kRuns = {
    {"--seed 1 --seconds 15 --click StartBtn@1.5 --click TitleBtn@3.5 --autoplay --click StopBtn@13.5",
     {"1.0:start", "3.0:title", "12.5:play", "14.5:pause"}},
    {"--seed 1 --scene Game --seconds 19.1", {"19:fail"}},
    {"--seed 1 --scene Game --autoplay --seconds 177.1", {"177:win"}},
};

fs::path ReferenceDir() {
    return fs::path(TAMSINE_SOURCE_DIR) / "Tests" / "App" / "references";
}

// Where the two pictures differ: the count of pixels and the first one, as a message.
std::string Differences(const engine::Texture& got, const engine::Texture& want) {
    if (got.width != want.width || got.height != want.height)
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    size_t differing = 0, first = 0;
    const size_t n = static_cast<size_t>(got.width) * static_cast<size_t>(got.height);
    for (size_t i = 0; i < n; ++i) {
        bool same = true;
        for (size_t c = 0; c < 4; ++c)
            same = same && got.pixels[i * 4 + c] == want.pixels[i * 4 + c];
        if (!same && differing++ == 0) first = i;
    }
    if (differing == 0) return {};
    const size_t x = first % static_cast<size_t>(got.width), y = first / static_cast<size_t>(got.width);
    auto rgba = [&](const engine::Texture& t) {
        const uint8_t* p = &t.pixels[first * 4];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
               std::to_string(p[3]);
    };
    return std::to_string(differing) + " pixels differ, the first at column " + std::to_string(x) + ", row " +
           std::to_string(y) + ": " + rgba(got) + " instead of " + rgba(want);
}

TEST(SceneScreenshots, EveryReadmeSceneMatchesItsReferencePixelForPixel) {
    const bool update = std::getenv("TAMSINE_UPDATE_REFERENCES") != nullptr;
    const fs::path out = fs::temp_directory_path() / ("tamsine-scenes-" + std::to_string(::getpid()));
    fs::create_directories(out);
    for (const SceneRun& run : kRuns) {
        // A data folder of its own: settings the machine's player saved must not change the frames.
        const fs::path data = out / "data";
        fs::remove_all(data);
        std::string cmd = std::string("'") + TAMSINE_EXECUTABLE + "' --headless --log /dev/null --data '" +
                          data.string() + "' " + run.args;
        for (const std::string& shot : run.shots) {
            const size_t colon = shot.find(':');
            cmd += " --screenshot " + shot.substr(0, colon) + ":'" +
                   (out / (shot.substr(colon + 1) + ".png")).string() + "'";
        }
        ASSERT_EQ(std::system((cmd + " > /dev/null").c_str()), 0) << cmd;
        for (const std::string& shot : run.shots) {
            const std::string name = shot.substr(shot.find(':') + 1) + ".png";
            if (update) {
                fs::copy_file(out / name, ReferenceDir() / name, fs::copy_options::overwrite_existing);
                continue;
            }
            auto got = engine::LoadTextureFromFile(out / name);
            auto want = engine::LoadTextureFromFile(ReferenceDir() / name);
            ASSERT_TRUE(got) << "the runner wrote no " << name << " (" << cmd << ")";
            ASSERT_TRUE(want) << "no reference " << (ReferenceDir() / name);
            const std::string diff = Differences(*got, *want);
            EXPECT_TRUE(diff.empty()) << name << ": " << diff << "; the frame is kept at " << (out / name);
            if (diff.empty()) fs::remove(out / name);
        }
    }
    if (update) GTEST_SKIP() << "references written to " << ReferenceDir();
}

}  // namespace
}  // namespace app
