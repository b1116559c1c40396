#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <chrono>
#include <sstream>
#include <thread>

#include "App/AnalysisCache.h"
#include "App/GameBoot.h"
#include "App/SongOverride.h"
#include "Engine/analysis/AnalysisJson.h"
#include "Engine/assets/TextAsset.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/persist/Application.h"
#include "Game/AdvancedMusicManager.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/analysis/SyntheticSong.h"
#include "Tests/analysis/TestAudioFiles.h"
#include "Tests/testkit/TempFolder.h"
#include "Tests/testkit/TestWorld.h"
#include "UI/LoadingPanel.h"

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
    // Frames go on while the worker analyses; returns false if it took more than 30 s of wall time.
    static bool StepWhileAnalysing(TestWorld& w) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (w->Get<SongOverride>().analysing()) {
            if (std::chrono::steady_clock::now() > until) return false;
            w.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        w.Step();
        return true;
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
        ASSERT_TRUE(StepWhileAnalysing(w));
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
            EXPECT_TRUE(w.HasLog("beats at"));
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

TEST_F(SongFixture, ASilentSongIsRefusedOnceAndNothingOfTheGameStarts) {
    fs::path silent = dir / "silence.wav";
    ASSERT_TRUE(tamsine::testaudio::WriteAudio(
        silent, tamsine::testaudio::kWav16, 44100, 1, 44100 * 5,
        [](std::int64_t, std::span<float> out) { std::fill(out.begin(), out.end(), 0.0f); }));
    TestWorld w;
    Options o;
    o.songPath = silent.string();
    ASSERT_TRUE(BootIntoGame(w, o));
    ASSERT_TRUE(StepWhileAnalysing(w));
    const std::string& fatal = w->Get<SongOverride>().fatalError();
    EXPECT_NE(fatal.find("silent"), std::string::npos) << fatal;
    // The runner reports it, once; the log does not repeat it.
    EXPECT_TRUE(w.Errors().empty());
    // Nothing half built: without an analysis the scene has no path and no song.
    auto* line = w->FindObjectOfType<game::LineGenerator>(true);
    EXPECT_TRUE(!line || line->pathPoints.empty());
    EXPECT_FALSE(Clock(w)->isPlaying);
}

// An entry's text as this analyser writes its version, so that only the rest of it is at fault.
std::string OfThisAnalyser(const std::string& opening) {
    return opening + ", \"analyser_version\": " + std::to_string(engine::analysis::kAnalyserVersion) + "}";
}

// Cache entries the game must not use: each is analysed again and replaced, and the song plays.
struct EntryCase {
    const char* name;
    std::string text;  // what the entry holds before the run
    const char* says;  // what the log says of it
};

// Boots into the game with a song whose cache entry must not be used: it is analysed again, its
// path is built, and a second on its clock runs with nothing refused.
void ExpectAnalysedAgainAndPlayed(const fs::path& song, const char* says = "; analysing again") {
    TestWorld w;
    Options o;
    o.songPath = song.string();
    ASSERT_TRUE(SongFixture::BootIntoGame(w, o));
    ASSERT_TRUE(SongFixture::StepWhileAnalysing(w));
    EXPECT_FALSE(w.HasLog("using the cached analysis"));
    EXPECT_EQ(w.CountLog(says), 1) << says;
    EXPECT_TRUE(w.HasLog("beats at"));
    auto* line = w->FindObjectOfType<game::LineGenerator>(true);
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->pathPoints.size(), 15u);
    w.Step(60);
    EXPECT_TRUE(w->Get<SongOverride>().fatalError().empty()) << w->Get<SongOverride>().fatalError();
    auto* clock = SongFixture::Clock(w);
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->refusedReason.empty()) << clock->refusedReason;
    EXPECT_TRUE(clock->isPlaying);
}

std::string ReadEntry(const fs::path& entry) {
    std::ifstream in(entry, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DamagedCacheEntry : public SongFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(DamagedCacheEntry, IsAnalysedAgainAndReplaced) {
    fs::path songPath = WriteClickSong();
    const fs::path entry = AnalysisCache(dir / "data" / "analysis").EntryFor(songPath);
    ASSERT_FALSE(entry.empty());
    fs::create_directories(entry.parent_path());
    std::ofstream(entry, std::ios::binary) << GetParam().text;
    ExpectAnalysedAgainAndPlayed(songPath, GetParam().says);
    EXPECT_EQ(engine::analysis::AnalyserVersionOf(ReadEntry(entry)), engine::analysis::kAnalyserVersion);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedCacheEntry,
    ::testing::Values(
        EntryCase{"Garbage", "\x01\x02 not json", "is damaged ("}, EntryCase{"Empty", "", "is damaged ("},
        EntryCase{"CutShort", "{\"tempo\": 120, \"beats\": [{\"time\": 1.0", "is damaged ("},
        EntryCase{"OlderAnalyser", R"({"tempo": 120, "beats": [{"time": 1.0, "is_beat": true},
                                 {"time": 1.5, "is_beat": true}], "audio_duration": 12})",
                  "is from analyser version 0;"},
        EntryCase{"NoBeats", OfThisAnalyser(R"({"tempo": 120, "beats": [])"), "is damaged ("},
        // Of this analyser's version and well-formed, but no level could be played
        // from it: the song must not be refused for what its cache entry says.
        EntryCase{"Descending", OfThisAnalyser(R"({"tempo": 120, "beats": [{"time": 3.0}, {"time": 2.0},
                                 {"time": 1.0}], "audio_duration": 12)"),
                  "is damaged (beats out of order at index 1)"},
        EntryCase{"AllAtOneTime", OfThisAnalyser(R"({"tempo": 120, "beats": [{"time": 1.0}, {"time": 1.0},
                                 {"time": 1.0}], "audio_duration": 12)"),
                  "is damaged (beats out of order at index 1)"},
        EntryCase{"TempoOutOfRange", OfThisAnalyser(R"({"tempo": 4000, "beats": [{"time": 1.0},
                                 {"time": 2.0}], "audio_duration": 12)"),
                  "is damaged (a tempo of 4000"},
        EntryCase{"NewerAnalyser", R"({"tempo": 120, "beats": [{"time": 1.0}, {"time": 1.5}],
                                 "audio_duration": 12, "analyser_version": 99})",
                  "is from analyser version 99;"}),
    [](const auto& c) { return std::string(c.param.name); });

// A genuine entry cut short at points through its text, as a full disk or a crash of an older
// build leaves it: never used, analysed again, replaced by a whole one, and the song plays.
TEST_F(SongFixture, AGenuineEntryCutShortAnywhereIsAnalysedAgain) {
    fs::path songPath = WriteClickSong();
    const fs::path entry = AnalysisCache(dir / "data" / "analysis").EntryFor(songPath);
    {
        TestWorld w;
        Options o;
        o.songPath = songPath.string();
        ASSERT_TRUE(BootIntoGame(w, o));
        ASSERT_TRUE(StepWhileAnalysing(w));
    }
    const std::string genuine = ReadEntry(entry);
    ASSERT_GT(genuine.size(), 200u);
    for (double at : {0.0, 0.01, 0.25, 0.5, 0.75, 0.99}) {
        SCOPED_TRACE(at);
        const auto keep = static_cast<std::size_t>(at * static_cast<double>(genuine.size()));
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << genuine.substr(0, keep);
        ExpectAnalysedAgainAndPlayed(songPath);
        EXPECT_EQ(ReadEntry(entry), genuine);  // the analysis repeats, so the new entry is the old one whole
    }
}

TEST_F(SongFixture, TheCacheFolderAndItsEntriesAreThePlayersAlone) {
    fs::path songPath = WriteClickSong();
    TestWorld w;
    Options o;
    o.songPath = songPath.string();
    ASSERT_TRUE(BootIntoGame(w, o));
    ASSERT_TRUE(StepWhileAnalysing(w));
    const fs::path entry = AnalysisCache(dir / "data" / "analysis").EntryFor(songPath);
    ASSERT_TRUE(fs::is_regular_file(entry));
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(entry.parent_path()), fs::perms::owner_all);
    EXPECT_EQ(mode(entry), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SongFixture, ACacheThatCannotBeWrittenWarnsOnceAndPlays) {
    fs::path songPath = WriteClickSong();
    // The cache folder's place is taken by a file: nothing can be written there.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "analysis") << "a file, not a folder";
    for (int run = 0; run < 2; ++run) {
        TestWorld w;
        Options o;
        o.songPath = songPath.string();
        ASSERT_TRUE(BootIntoGame(w, o));
        ASSERT_TRUE(StepWhileAnalysing(w));
        EXPECT_EQ(w.CountLog("cannot cache it"), 1);
        auto* line = w->FindObjectOfType<game::LineGenerator>(true);
        ASSERT_NE(line, nullptr);
        EXPECT_GT(line->pathPoints.size(), 15u);
        EXPECT_TRUE(w->Get<SongOverride>().fatalError().empty());
    }
}

TEST_F(SongFixture, TheGameWaitsUnderTheLoadingPanelAndEscapeGoesBack) {
    // Three minutes of clicks: long enough that the worker is still busy a few frames in.
    fs::path song = dir / "minute.wav";
    ASSERT_TRUE(tamsine::testaudio::WriteSong(
        song, tamsine::testaudio::kWav16, 44100, 2, 60,
        tamsine::testaudio::ClickTrack(tamsine::testaudio::SteadyBeats(100, 180))));
    TestWorld w;
    Options o;
    o.songPath = song.string();
    o.scene = "Tamsine";
    ASSERT_TRUE(BootGame(w.world(), o, kAssets).ok);
    ASSERT_TRUE(w->LoadScene("Game"));
    w.Step(2);
    ASSERT_TRUE(w->Get<SongOverride>().analysing())
        << w->Get<SongOverride>().fatalError() << w.HasLog("beats at") << w.HasLog("analysing");
    auto* panel = game::UIManager::Instance().GetPanel<game::LoadingPanel>("LoadingPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->songText);
    EXPECT_EQ(panel->songText->text, "minute");
    ASSERT_TRUE(panel->percentText);
    EXPECT_NE(panel->percentText->text.find('%'), std::string::npos);
    // Held: no path, no song while the analysis runs.
    auto* line = w->FindObjectOfType<game::LineGenerator>(true);
    EXPECT_TRUE(!line || line->pathPoints.empty());
    EXPECT_FALSE(Clock(w)->isPlaying);
    w.Key("escape", true);
    w.Step();
    w.Key("escape", false);
    w.Step(2);
    EXPECT_EQ(w->activeScene().name, "Tamsine");
    EXPECT_FALSE(game::UIManager::Instance().GetPanel<game::LoadingPanel>("LoadingPanel"));
    EXPECT_TRUE(w.HasLog("Song analysis: cancelled"));
}

}  // namespace
}  // namespace app
