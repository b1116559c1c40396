// Blocks for the first frame's large pictures: one per picture of a megabyte or more that the
// first scene names, two of the window's size, none left once the first frame is done.
#include <gtest/gtest.h>

#include "App/FirstFrameMemory.h"
#include "Engine/platform/sdl/PrefaultedBlocks.h"
#include "Engine/render/PixelImage.h"
#include "Engine/render/PngWriter.h"
#include "Tests/testkit/TempFolder.h"

namespace app {
namespace {

using engine::PrefaultedBlocks;
using engine::test::TempFolder;

TEST(FirstFrameMemory, ReadsThePictureSizeFromAPngHeader) {
    std::vector<uint8_t> head = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    4,    0x38, 0, 0, 7, 0x80};
    int w = 0, h = 0;
    ASSERT_TRUE(PngHeaderSize(head, w, h));
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint8_t>> changes;
    };
    const Case cases[] = {{"not a PNG", {{1, 'J'}}},
                          {"no header chunk first", {{12, 'X'}}},
                          {"no width", {{18, 0}, {19, 0}}},
                          {"wider than any picture", {{16, 0x7f}}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = head;
        for (const auto& [at, value] : c.changes)
            bad[at] = value;
        EXPECT_FALSE(PngHeaderSize(bad, w, h)) << c.what;
    }
    EXPECT_FALSE(PngHeaderSize(std::vector<uint8_t>(head.begin(), head.begin() + 23), w, h)) << "cut short";
}

TEST(FirstFrameMemory, PreparesABlockForEachLargePictureAndTheWindowThenDropsTheUntaken) {
    TempFolder folder;
    folder.Write("Scenes/BuildList.json", R"({"scenes": ["Start"]})");
    folder.Write("Scenes/Start.scene.json", R"({"a": "Pics/Large", "b": "Pics/Small", "c": "Pics/Large"})");
    std::filesystem::create_directories(folder / "Resources/Pics");
    ASSERT_TRUE(
        engine::WritePng(folder / "Resources/Pics/Large.png", engine::PixelImage(600, 500)));  // 1.2 MB
    ASSERT_TRUE(engine::WritePng(folder / "Resources/Pics/Small.png", engine::PixelImage(400, 140)));

    PrefaultedBlocks blocks;
    {
        FirstFrameMemory memory(blocks);
        memory.StartForPictures(folder.path(), std::nullopt);
        memory.StartForWindow(576, 1024);
        memory.StartForWindow(100, 100);  // too small to bother
    }                                     // waits for its threads
    EXPECT_EQ(blocks.untakenCount(), 3u) << "the large picture once, the window twice";
    void* picture = blocks.Take(600 * 500 * 4 + 72);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(blocks.Take(576 * 1024 * 4), nullptr);

    FirstFrameMemory later(blocks);
    later.StartForWindow(576, 1024);
    later.Finish();
    EXPECT_EQ(blocks.untakenCount(), 0u) << "nobody took them: let go";
    EXPECT_GT(blocks.TakenSize(picture), 0u) << "taken blocks stay with whoever took them";
}

}  // namespace
}  // namespace app
