#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/GameBoot.h"
#include "App/SongOverride.h"
#include "Engine/assets/TextAsset.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/persist/Application.h"
#include "Game/AdvancedMusicManager.h"
#include "Path/LineGenerator.h"
#include "Tests/analysis/SyntheticSong.h"
#include "Tests/analysis/TestAudioFiles.h"
#include "Tests/testkit/TempFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::test::TempFolder;
using engine::test::TestWorld;

const fs::path kAssets = fs::path(TAMSINE_SOURCE_DIR) / "Assets";

struct SongFixture : ::testing::Test {
    SongFixture() { engine::Application::SetPersistentDataPath(dir / "data"); }

    fs::path WriteClickSong() {
        fs::path song = dir / "clicks.wav";
        auto beats = tamsine::testaudio::SteadyBeats(120, 12);
        EXPECT_TRUE(tamsine::testaudio::WriteSong(song, tamsine::testaudio::kWav16, 44100, 1, 12,
                                                  tamsine::testaudio::ClickTrack(beats)));
        return song;
    }

    // Boots the game straight into its game scene, as `--scene Game` does.
    static bool BootIntoGame(TestWorld& w, Options o) {
        o.scene = "Game";
        GameBootResult r = BootGame(w.world(), o, kAssets);
        EXPECT_TRUE(r.ok) << r.error;
        return r.ok;
    }
    static game::AdvancedMusicManager* Clock(TestWorld& w) {
        return w->FindObjectOfType<game::AdvancedMusicManager>(true);
    }

    TempFolder dir;
};

TEST_F(SongFixture, UnreadableFilesAreRefusedWithAMessage) {
    TestWorld w;
    auto& song = w->Get<SongOverride>();
    std::string error;
    Options missingSong;
    missingSong.songPath = (dir / "nope.ogg").string();
    EXPECT_FALSE(song.Prepare(missingSong, kAssets, error));
    EXPECT_NE(error.find("nope.ogg"), std::string::npos);
    dir.Write("garbage.ogg", "not audio at all");
    Options garbage;
    garbage.songPath = (dir / "garbage.ogg").string();
    error.clear();
    EXPECT_FALSE(song.Prepare(garbage, kAssets, error));
    EXPECT_NE(error.find("decode"), std::string::npos);
    Options missingAnalysis;
    missingAnalysis.analysisPath = dir.path().string();  // a folder is no file
    error.clear();
    EXPECT_FALSE(song.Prepare(missingAnalysis, kAssets, error));
    EXPECT_NE(error.find("analysis"), std::string::npos);
}

TEST_F(SongFixture, TheGameSceneLoadsThePlayersSongAnalysedOnceAndCachedByContent) {
    fs::path songPath = WriteClickSong();
    for (int run = 0; run < 2; ++run) {
        TestWorld w;
        Options o;
        o.songPath = songPath.string();
        ASSERT_TRUE(BootIntoGame(w, o));
        w.Step();
        auto* clock = Clock(w);
        ASSERT_NE(clock, nullptr);
        ASSERT_TRUE(clock->analysisJsonFile);
        EXPECT_NE(clock->analysisJsonFile->text.find("\"beats\""), std::string::npos);
        auto* source = clock->audioSource.Get();
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->clip);
        EXPECT_NEAR(source->clip->length(), 12.0, 0.01);
        // The path is built from the player's song: one point per analysed beat.
        ASSERT_TRUE(clock->analysisResult);
        auto* line = w->FindObjectOfType<game::LineGenerator>(true);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->pathPoints.size(), clock->analysisResult->beats.size());
        EXPECT_GT(line->pathPoints.size(), 15u);
        if (run == 0) {
            EXPECT_TRUE(w.HasLog("Song analysis: 100%"));
            EXPECT_FALSE(w.HasLog("cached"));
        } else {
            EXPECT_TRUE(w.HasLog("Song analysis: using the cached analysis"));  // read back
        }
        EXPECT_TRUE(w->Get<SongOverride>().fatalError().empty());
        EXPECT_TRUE(w.Errors().empty());
    }
    int cached = 0;
    for (auto& e : fs::directory_iterator(dir / "data" / "analysis"))
        cached += e.path().extension() == ".json";
    EXPECT_EQ(cached, 1);
}

TEST_F(SongFixture, AnAnalysisAlonePlaysTheBuiltInSongOnThePlayersBeats) {
    dir.Write("five.json",
              R"({"tempo": 120, "beats": [{"time": 1.0, "is_beat": true}, {"time": 1.5, "is_beat": true},)"
              R"( {"time": 2.0, "is_beat": true}, {"time": 2.5, "is_beat": true},)"
              R"( {"time": 3.0, "is_beat": true}], "audio_duration": 3.5})");
    TestWorld w;
    Options o;
    o.analysisPath = (dir / "five.json").string();
    ASSERT_TRUE(BootIntoGame(w, o));
    w.Step();
    auto* line = w->FindObjectOfType<game::LineGenerator>(true);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pathPoints.size(), 5u);
    auto* clock = Clock(w);
    ASSERT_TRUE(clock && clock->audioSource && clock->audioSource->clip);
    EXPECT_GT(clock->audioSource->clip->length(), 60.0);  // the song that ships with the game
    EXPECT_FALSE(w.HasLog("Song analysis"));
}

TEST_F(SongFixture, ASilentSongCannotBeAnalysedAndStopsTheRun) {
    fs::path silent = dir / "silence.wav";
    ASSERT_TRUE(tamsine::testaudio::WriteAudio(
        silent, tamsine::testaudio::kWav16, 44100, 1, 44100 * 5,
        [](std::int64_t, std::span<float> out) { std::fill(out.begin(), out.end(), 0.0f); }));
    TestWorld w;
    Options o;
    o.songPath = silent.string();
    ASSERT_TRUE(BootIntoGame(w, o));
    w.Step();
    const std::string& fatal = w->Get<SongOverride>().fatalError();
    EXPECT_NE(fatal.find("cannot analyse the song"), std::string::npos) << fatal;
    ASSERT_FALSE(w.Errors().empty());
    EXPECT_NE(w.Errors().front().find("cannot analyse the song"), std::string::npos);
    // Nothing half built: without an analysis the scene has no path.
    auto* line = w->FindObjectOfType<game::LineGenerator>(true);
    EXPECT_TRUE(!line || line->pathPoints.empty());
}

}  // namespace
}  // namespace app
