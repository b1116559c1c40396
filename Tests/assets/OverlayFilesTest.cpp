/*
 * Checks a file source that lays changes over a base folder: a path can be mapped to another file,
 * hidden, or given a text made on demand, and other paths fall through to the base. The fixture
 * fills one folder as the packed base and another as the player's own files. Each test builds its
 * own overlay with Make, sets it up, then looks at it through Exists, Open and Describe.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/assets/OverlayFiles.h"
#include "Tests/testkit/TempFolder.h"

namespace engine {
namespace {

using engine::test::TempFolder;

std::string ReadText(const ResourceFiles& files, const std::string& path) {
    auto stream = files.Open(path);
    if (!stream) return "<none>";
    auto bytes = ReadAll(*stream);
    return std::string(bytes.begin(), bytes.end());
}

struct Overlay : ::testing::Test {
    Overlay() {
        packed.Write("Resources/Music/Song.ogg", "packed song");
        packed.Write("Resources/Music/Song.json", "packed analysis");
        packed.Write("Resources/UI/Panel.template.json", "packed panel");
        mine.Write("mine.mp3", "player's song");
    }
    // The overlay owns its base source, while the folders belong to the fixture and outlive the
    // overlay a test holds as a local.
    OverlayFiles Make() { return OverlayFiles(std::make_unique<FolderFiles>(packed.path())); }
    TempFolder packed, mine;
};

TEST_F(Overlay, MappedHiddenAndUntouchedPaths) {
    OverlayFiles files = Make();
    files.MapFile("Resources/Music/Song.ogg", mine / "mine.mp3");
    // Song.json is present in the packed folder, so a miss below can only come from hiding it.
    files.Hide("Resources/Music/Song.json");
    files.MapFile("Resources/Music/Gone.ogg", mine / "no-such-file.ogg");

    EXPECT_EQ(ReadText(files, "Resources/Music/Song.ogg"), "player's song");
    EXPECT_EQ(files.Describe("Resources/Music/Song.ogg"), (mine / "mine.mp3").string());
    EXPECT_FALSE(files.Exists("Resources/Music/Song.json"));
    EXPECT_EQ(ReadText(files, "Resources/Music/Song.json"), "<none>");
    EXPECT_FALSE(files.Exists("Resources/Music/Gone.ogg"));  // a mapped file that is not there
    EXPECT_TRUE(files.Exists("Resources/UI/Panel.template.json"));
    EXPECT_EQ(ReadText(files, "Resources/UI/Panel.template.json"), "packed panel");
    EXPECT_EQ(files.Describe("Resources/UI/Panel.template.json"),
              (packed.path() / "Resources/UI/Panel.template.json").string());
}

TEST_F(Overlay, AMadeTextIsMadeOnceOnFirstOpenAndAFailureStays) {
    OverlayFiles files = Make();
    int made = 0, failed = 0;
    // The counter is part of the text, so a second run of the maker would show as "made 2". The
    // path is also packed, so "made 1" proves that the made text wins over the base.
    files.MapMadeText(
        "Resources/Music/Song.json",
        [&]() -> std::optional<std::string> { return "made " + std::to_string(++made); },
        "the analysis of mine.mp3");
    files.MapMadeText(
        "Resources/Music/Other.json",
        [&]() -> std::optional<std::string> {
            ++failed;
            return std::nullopt;
        },
        "a failing one");
    EXPECT_TRUE(files.Exists("Resources/Music/Song.json"));
    EXPECT_EQ(made, 0);  // asking whether it exists makes nothing
    EXPECT_EQ(ReadText(files, "Resources/Music/Song.json"), "made 1");
    EXPECT_EQ(ReadText(files, "Resources/Music/Song.json"), "made 1");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(files.Describe("Resources/Music/Song.json"), "the analysis of mine.mp3");
    EXPECT_EQ(ReadText(files, "Resources/Music/Other.json"), "<none>");
    EXPECT_EQ(ReadText(files, "Resources/Music/Other.json"), "<none>");
    // Two opens but one call: the failure is remembered and not tried again.
    EXPECT_EQ(failed, 1);
}

}  // namespace
}  // namespace engine
