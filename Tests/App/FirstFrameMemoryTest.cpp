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
