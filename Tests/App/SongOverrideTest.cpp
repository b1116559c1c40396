#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "App/SongOverride.h"
#include "Engine/assets/TextAsset.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/persist/Application.h"
#include "Game/AdvancedMusicManager.h"
#include "Tests/analysis/SyntheticSong.h"
#include "Tests/analysis/TestAudioFiles.h"
#include "Tests/testkit/TestWorld.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::test::Booted;
using engine::test::TestWorld;

struct SongFixture : ::testing::Test {
    SongFixture() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir / "data");
    }
    ~SongFixture() override { fs::remove_all(dir); }

    fs::path WriteClickSong() {
        fs::path song = dir / "clicks.wav";
        auto beats = tamsine::testaudio::SteadyBeats(120, 12);
        EXPECT_TRUE(tamsine::testaudio::WriteSong(song, tamsine::testaudio::kWav16, 44100, 1, 12,
                                                  tamsine::testaudio::ClickTrack(beats)));
        return song;
    }

    // A stand-in "Game" scene holding a music clock, as the game scene does.
    static void UseStandInGameScene(TestWorld& w) {
        w->SetBuildList({"Game"});
        w->SetSceneLoader([](engine::World& world, const std::string&) {
            engine::GameObject* go = world.CreateGameObject("Music");
            go->AddComponent<engine::AudioSource>();
            go->AddComponent<game::AdvancedMusicManager>();
            return true;
        });
    }

    fs::path dir = fs::temp_directory_path() / ("tamsine-song-" + std::to_string(::getpid()));
};

TEST_F(SongFixture, UnreadableFilesAreRefusedWithAMessage) {
    TestWorld w;
    auto& song = w->Get<SongOverride>();
    std::string error;
    Options missingSong;
    missingSong.songPath = (dir / "nope.ogg").string();
    EXPECT_FALSE(song.Prepare(missingSong, error));
    EXPECT_NE(error.find("nope.ogg"), std::string::npos);
    std::ofstream(dir / "garbage.ogg") << "not audio at all";
    Options garbage;
    garbage.songPath = (dir / "garbage.ogg").string();
    error.clear();
    EXPECT_FALSE(song.Prepare(garbage, error));
    EXPECT_NE(error.find("decode"), std::string::npos);
    Options missingAnalysis;
    missingAnalysis.analysisPath = dir.string();  // a folder is no file
    error.clear();
    EXPECT_FALSE(song.Prepare(missingAnalysis, error));
    EXPECT_NE(error.find("analysis"), std::string::npos);
}

TEST_F(SongFixture, ASongWithoutAnalysisIsAnalysedWhenGameLoadsAndCachedByContent) {
    fs::path songPath = WriteClickSong();
    for (int run = 0; run < 2; ++run) {
        TestWorld w(Booted{});
        UseStandInGameScene(w);
        auto& song = w->Get<SongOverride>();
        Options o;
        o.songPath = songPath.string();
        std::string error;
        ASSERT_TRUE(song.Prepare(o, error)) << error;
        ASSERT_TRUE(w->LoadSceneNow("Game"));
        w.Step();
        auto* clock = w->FindObjectOfType<game::AdvancedMusicManager>();
        ASSERT_NE(clock, nullptr);
        ASSERT_TRUE(clock->analysisJsonFile);
        EXPECT_NE(clock->analysisJsonFile->text.find("\"beats\""), std::string::npos);
        auto* source = clock->GetComponent<engine::AudioSource>();
        ASSERT_TRUE(source->clip);
        EXPECT_NEAR(source->clip->length(), 12.0, 0.01);
        if (run == 0) {
            EXPECT_TRUE(w.HasLog("Song analysis: 100%"));
            EXPECT_FALSE(w.HasLog("cached"));
        } else {
            EXPECT_TRUE(
                w.HasLog("Song analysis: using the cached analysis"));  // the second run reads it back
        }
        EXPECT_TRUE(song.fatalError().empty());
    }
    int cached = 0;
    for (auto& e : fs::directory_iterator(dir / "data" / "analysis"))
        cached += e.path().extension() == ".json";
    EXPECT_EQ(cached, 1);
}

TEST_F(SongFixture, ASilentSongCannotBeAnalysedAndStopsTheRun) {
    fs::path silent = dir / "silence.wav";
    ASSERT_TRUE(tamsine::testaudio::WriteAudio(
        silent, tamsine::testaudio::kWav16, 44100, 1, 44100 * 5,
        [](std::int64_t, std::span<float> out) { std::fill(out.begin(), out.end(), 0.0f); }));
    TestWorld w(Booted{});
    UseStandInGameScene(w);
    auto& song = w->Get<SongOverride>();
    Options o;
    o.songPath = silent.string();
    std::string error;
    ASSERT_TRUE(song.Prepare(o, error)) << error;
    ASSERT_TRUE(w->LoadSceneNow("Game"));
    w.Step();
    EXPECT_FALSE(song.fatalError().empty());
    EXPECT_EQ(w.Errors().size(), 1u);
}

}  // namespace
}  // namespace app
