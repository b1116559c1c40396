// The screens around the levels, headless as a player takes them: the title's song list into a
// run, the run's end with its results, the quick retry, the settings screen, and a long list.
#include <gtest/gtest.h>

#include "Engine/ui/UIService.h"
#include "Game/AdvancedMusicManager.h"
#include "Library/BestScores.h"
#include "Library/PlaySession.h"
#include "Library/RegisterLibrary.h"
#include "Library/SettingsStore.h"
#include "Library/SongLibrary.h"
#include "Path/LineGenerator.h"
#include "Path/PressJudgement.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/Screens/ScreenWorld.h"
#include "Timing/PreciseJudge.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"
#include "UI/CountdownPanel.h"
#include "UI/FailPanel.h"
#include "UI/GameC.h"
#include "UI/KeyboardButtons.h"
#include "UI/ResultsPanel.h"
#include "UI/SettingsPanel.h"
#include "UI/SongSelectPanel.h"
#include "UI/StopPanel.h"

namespace game::test {
namespace {

// The fixture opens the title scene with the library services in place and gives it one frame, so
// a test starts where a player does. Tests then act through keys and named buttons, step frames,
// and read back panels, texts and services. The services are added before the scene loads, since
// its screens work with them.
struct Around : ::testing::Test {
    void SetUp() override {
        AddLibraryServices(w.world(), std::nullopt);
        ASSERT_TRUE(w->LoadSceneNow("Tamsine"));
        w.Step();
    }
    // Null while no panel of that name is open. The tests lean on this both ways: to wait for a
    // panel and to check that one has closed.
    template <class T>
    T* Panel(const std::string& name) const {
        return UIManager::Instance().GetPanel<T>(name);
    }
    PlaySession& session() { return w->Get<PlaySession>(); }
    std::string TextOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        auto* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    testing_support::PersistentFolder data;  // before the world: its store opens here
    ScreenWorld s{true};
    // Bound to a member of s, so s has to be declared before it.
    engine::test::TestWorld& w = s.w;
};

// List, level, failure, results and retry share one world, because the later checks need what the
// earlier ones left: the second run is compared with the record the first one filed.
TEST_F(Around, SongListToARunToItsResultsAndAQuickRetry) {
    s.PressKey("s");  // the title's song list
    w.Step();
    SongSelectPanel* list = Panel<SongSelectPanel>("SongSelectPanel");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selected(), 0);  // the built-in song, chosen last
    GameObject* firstRow = nullptr;
    w->ForEachObject(false, [&](GameObject* go) {
        if (!firstRow && go->name.rfind("SongRow", 0) == 0) firstRow = go;
    });
    ASSERT_NE(firstRow, nullptr) << list->visibleRows() << " " << (w.Errors().empty() ? "" : w.Errors()[0]);
    Transform* title = firstRow->transform()->Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->gameObject()->GetComponent<Text>()->text.find("Tamsine"), std::string::npos);
    s.PressKey("right");  // Normal -> Hard
    EXPECT_EQ(session().difficulty(), "Hard");
    s.PressKey("return");
    w.Step();
    ASSERT_EQ(w->activeScene().name, "Game");
    EXPECT_EQ(Panel<SongSelectPanel>("SongSelectPanel"), nullptr);  // closed on the way
    EXPECT_EQ(w.CountLog("Song analysis"), 0);

    // No presses: the tenth miss fails the run, which is filed at once.
    for (int i = 0; i < 40 * 60 && !Panel<FailPanel>("FailPanel"); ++i)
        w.Step();
    // The loop also ends after 40 * 60 = 2400 frames, so this check tells a failed run from one
    // that never ended.
    ASSERT_NE(Panel<FailPanel>("FailPanel"), nullptr);
    w.Step();
    ASSERT_TRUE(session().lastRun().has_value());
    EXPECT_FALSE(session().lastRun()->won);
    EXPECT_EQ(session().lastRun()->misses, 10);
    EXPECT_EQ(session().lastRun()->difficulty, "Hard");
    EXPECT_TRUE(session().lastRunWasNewBest());
    // Records are kept per song, difficulty and mode, and Best returns null where none exists. The
    // mode is classic because this test does not change it.
    const ScoreRecord* best = w->Get<BestScores>().Best(kBuiltInSongKey, "Hard", "classic");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->plays, 1);
    EXPECT_EQ(best->rank, "F");

    s.TapNamed("ResultsBtn");
    ASSERT_NE(Panel<ResultsPanel>("ResultsPanel"), nullptr);
    w.Step();
    // The panel's texts are in Chinese here: 失败 is failed, 失误 is misses and 新纪录 is a new record.
    // The two spaces before the number belong to the text.
    EXPECT_NE(TextOf("HeadingText").find("失败"), std::string::npos) << TextOf("HeadingText");
    EXPECT_NE(TextOf("FiguresText").find("失误  10"), std::string::npos) << TextOf("FiguresText");
    EXPECT_NE(TextOf("BestText").find("新纪录"), std::string::npos) << TextOf("BestText");

    // R: the same song and difficulty again, in the next frame, with no cover to grow.
    LineGenerator* before = LineGenerator::Instance();
    s.PressKey("r");
    w.Step();
    EXPECT_EQ(w->activeScene().name, "Game");
    EXPECT_EQ(Panel<ResultsPanel>("ResultsPanel"), nullptr);
    EXPECT_EQ(Panel<FailPanel>("FailPanel"), nullptr);
    ASSERT_NE(LineGenerator::Instance(), nullptr);
    // Another instance shows that the level was built anew and the old generator not merely reset.
    EXPECT_NE(LineGenerator::Instance(), before);
    EXPECT_EQ(LineGenerator::Instance()->failCount, 0);
    EXPECT_EQ(session().difficulty(), "Hard");
    EXPECT_EQ(w.CountLog("[LineGenerator] 路径生成完成"), 2);
    // The second failed run counts as a play; its equal score is no new best.
    for (int i = 0; i < 40 * 60 && !Panel<FailPanel>("FailPanel"); ++i)
        w.Step();
    w.Step();
    EXPECT_FALSE(session().lastRunWasNewBest());
    EXPECT_EQ(w->Get<BestScores>().Best(kBuiltInSongKey, "Hard", "classic")->plays, 2);
}

TEST_F(Around, ARefusedAnalysisFilesNoRunAndNoScore) {
    s.PressKey("s");
    w.Step();
    s.PressKey("return");
    w.Step();
    ASSERT_EQ(w->activeScene().name, "Game");
    // The song's analysis, read in the level's first frame, has its beats out of order.
    auto* clock = AdvancedMusicManager::Instance();
    ASSERT_NE(clock, nullptr);
    // Replacing the file works only while the level has not read it yet; with a result already
    // there the bad beats would go unnoticed.
    ASSERT_FALSE(clock->analysisResult.has_value());
    auto analysis = std::make_shared<engine::TextAsset>();
    // Index 0 is at 2 s and index 1 at 1 s, so index 1 is the beat earlier than its predecessor
    // and the one the refusal names.
    analysis->text =
        R"({"tempo": 120, "beats": [{"time": 2, "is_beat": true}, {"time": 1, "is_beat": true}]})";
    clock->analysisJsonFile = analysis;
    for (int i = 0; i < 30; ++i)
        w.Step();
    ASSERT_EQ(clock->refusedReason, "beats out of order at index 1");
    ASSERT_EQ(LineGenerator::Instance()->playOutcome(), PlayOutcome::Refused);
    // A refusal is not a failed run: it leaves no result, no record, which Best shows as null, and
    // no log line of a run's end.
    EXPECT_FALSE(session().lastRun().has_value());
    EXPECT_EQ(w->Get<BestScores>().Best(kBuiltInSongKey, "Normal", "classic"), nullptr);
    EXPECT_EQ(w.CountLog("Run over"), 0);
}

TEST_F(Around, APreciseRunsResultsComeFromTheJudgesTally) {
    // Set before the level loads, because the level creates its judge for the mode then in force.
    // The cast further down fails if it chose another kind.
    w->Get<TimingSession>().SetMode(JudgeMode::Precise);
    ASSERT_TRUE(w->LoadSceneNow("Game"));
    w.Step(2);
    PressJudgement* judgement = PressJudgement::For(LineGenerator::Instance());
    ASSERT_NE(judgement, nullptr);
    const auto* judge = dynamic_cast<const PreciseJudge*>(judgement->judge());
    ASSERT_NE(judge, nullptr);
    AdvancedMusicManager* clock = AdvancedMusicManager::Existing();
    ASSERT_NE(clock, nullptr);
    // The first 35 targets struck 20 ms late, then nothing: ten misses end the run.
    GameObject* hit = GameObject::Find("HitBtn");
    ASSERT_NE(hit, nullptr);
    w->Get<engine::UIService>().Rebuild();
    const Vector2 at = *engine::UIService::ScreenCenterOf(*hit);
    // Turns music time into host time, the clock that scheduled touches use. With the host at 5.0
    // and the music at 2.0 the difference is 3.0, so a target at 4.0 struck 20 ms late is a touch
    // at 7.020. This holds while both clocks run at the same rate.
    const double hostMinusMusic = w.host().now() - clock->MusicTimeNow();
    // 35 struck targets and 10 missed ones need at least 45.
    ASSERT_GE(judge->targets().size(), 45u);
    for (size_t i = 0; i < 35; ++i) {
        const double t = judge->targets()[i].time + 0.020 + hostMinusMusic;
        // Each press has a finger id of its own, 1 to 35, and lifts after 30 ms, so two presses
        // close together can overlap without being taken for one.
        w.host().ScheduleFinger(t, static_cast<int64_t>(i + 1), true, at);
        w.host().ScheduleFinger(t + 0.03, static_cast<int64_t>(i + 1), false, at);
    }
    for (int i = 0; i < 120 * 60 && !Panel<FailPanel>("FailPanel"); ++i)
        w.Step();
    ASSERT_NE(Panel<FailPanel>("FailPanel"), nullptr);
    w.Step();
    ASSERT_TRUE(session().lastRun().has_value());
    const RunResult& run = *session().lastRun();
    EXPECT_EQ(run.mode, "precise");
    // The first count is the best grade and the last the misses: the results text below shows them
    // as 完美 (perfect) and 错过 (missed).
    EXPECT_EQ(run.gradeCounts, (std::vector<int32_t>{35, 0, 0, 10}));
    EXPECT_EQ(run.hits, 35);
    EXPECT_EQ(run.misses, 10);
    EXPECT_EQ(run.maxCombo, 35);
    EXPECT_NEAR(run.accuracy(), 35.0 / 45.0, 1e-6);  // points over the most 45 targets could give
    ASSERT_EQ(run.hitErrorsMs.size(), 35u);
    EXPECT_NEAR(run.hitErrorsMs.front(), 20.0f, 1.0f);
    EXPECT_EQ(run.suggestedOffsetMs, std::optional<int32_t>(20));
    EXPECT_EQ(run.rank(), "F");
    // Kept apart from the Classic best of the same song and difficulty.
    const ScoreRecord* best = w->Get<BestScores>().Best(kBuiltInSongKey, "Normal", "precise");
    ASSERT_NE(best, nullptr);
    EXPECT_NEAR(best->accuracy, 35.0f / 45.0f, 1e-5f);
    EXPECT_EQ(best->maxCombo, 35);
    EXPECT_EQ(w->Get<BestScores>().Best(kBuiltInSongKey, "Normal", "classic"), nullptr);

    s.TapNamed("ResultsBtn");
    w.Step();
    // 35 / 45 = 0.7777..., shown as 77.8%. 准确率 is accuracy and 最大连击 the longest combo.
    const std::string figures = TextOf("FiguresText");
    EXPECT_NE(figures.find("准确率  77.8%"), std::string::npos) << figures;
    EXPECT_NE(figures.find("完美 35"), std::string::npos) << figures;
    EXPECT_NE(figures.find("错过 10"), std::string::npos) << figures;
    EXPECT_NE(figures.find("最大连击  35"), std::string::npos) << figures;
    const std::string timing = TextOf("TimingText");
    EXPECT_NE(timing.find("+20.0 ± 0.0 ms"), std::string::npos) << timing;
    EXPECT_NE(timing.find("建议偏移 +20 ms"), std::string::npos) << timing;
    // The histogram: every press in the bin just late of the centre.
    std::vector<float> heights;
    // Of bars 0 to 14 the middle one is 7, so the highest has to be 8, one bar to the late side.
    for (int i = 0; i < 15; ++i) {
        GameObject* bar = GameObject::Find("Bar" + std::to_string(i));
        ASSERT_NE(bar, nullptr) << i;
        heights.push_back(static_cast<RectTransform*>(bar->transform())->sizeDelta().y);
    }
    EXPECT_EQ(std::max_element(heights.begin(), heights.end()) - heights.begin(), 8);
    EXPECT_GT(heights[8], 4 * heights[7]);
}

// By 0.5 + 0.7 = 1.2 s the level has replaced the title. TheHudPlaysOnTheBoundKeys steps through
// the same 1.2 s, so a longer cover breaks both.
TEST_F(Around, TheTitlesButtonStillPlaysThroughTheCover) {
    s.TapNamed("TitleBtn");
    w.StepSeconds(0.5);
    EXPECT_EQ(w->activeScene().name, "Tamsine");  // the cover is still growing
    w.StepSeconds(0.7);
    EXPECT_EQ(w->activeScene().name, "Game");
}

TEST_F(Around, SettingsChangeAtOnceAndAreKept) {
    s.TapNamed("SettingsBtn");
    SettingsPanel* panel = Panel<SettingsPanel>("SettingsPanel");
    ASSERT_NE(panel, nullptr);
    w.Step();
    panel->Step(SettingsPanel::Item::Language, 1);
    EXPECT_EQ(w->Get<SettingsStore>().current().language, "en");
    EXPECT_EQ(TextOf("HeadingText"), "Settings");
    w.Step();  // the title's own buttons follow in the next frame
    Transform* songsLabel = GameObject::Find("SongsBtn")->transform()->Find("Label");
    ASSERT_NE(songsLabel, nullptr);
    EXPECT_EQ(songsLabel->gameObject()->GetComponent<Text>()->text, "Songs");
    panel->Step(SettingsPanel::Item::Music, -1);
    EXPECT_FLOAT_EQ(w->Get<SettingsStore>().current().musicVolume, 0.9f);
    // The judge's own settings go through its preference keys.
    panel->Step(SettingsPanel::Item::Offset, 1);
    panel->Step(SettingsPanel::Item::Offset, 1);
    EXPECT_EQ(LoadAudioOffsetMs(), 10);
    panel->Step(SettingsPanel::Item::Judge, 1);
    EXPECT_EQ(LoadJudgeMode(), JudgeMode::Precise);
    EXPECT_EQ(PlaySession::Mode(), "precise");
    // A key binding waits for the next key; one taken by another action is refused.
    panel->Step(SettingsPanel::Item::Dash, 1);
    EXPECT_TRUE(panel->capturing());
    s.PressKey("space");
    EXPECT_FALSE(panel->capturing());
    EXPECT_EQ(w->Get<SettingsStore>().current().dashKey, "k");
    EXPECT_NE(TextOf("MessageText").find("already bound"), std::string::npos) << TextOf("MessageText");
    // The refusal ended the capture, so the item has to be stepped again before another key is
    // tried.
    panel->Step(SettingsPanel::Item::Dash, 1);
    s.PressKey("l");
    EXPECT_EQ(w->Get<SettingsStore>().current().dashKey, "l");
    s.PressKey("escape");
    EXPECT_EQ(Panel<SettingsPanel>("SettingsPanel"), nullptr);
}

TEST_F(Around, TheHudPlaysOnTheBoundKeys) {
    // Bind returns an empty string when it accepts the key. It is called before the level and its
    // HUD exist, so the bindings checked below show what the HUD takes from the store when it is
    // set up.
    ASSERT_EQ(w->Get<SettingsStore>().Bind(GameAction::Hit, "l"), "");
    s.TapNamed("TitleBtn");
    w.StepSeconds(1.2);
    ASSERT_EQ(w->activeScene().name, "Game");
    w.Step(2);
    auto* keys = Panel<GameC>("GameC")->GetComponent<KeyboardButtons>();
    ASSERT_NE(keys, nullptr);
    for (const KeyBinding& b : keys->bindings) {
        if (b.button == "HitBtn") {
            EXPECT_EQ(b.keys, (std::vector<std::string>{"l", "gamepad a", "gamepad right trigger"}));
        } else if (b.button == "SkipBtn") {
            EXPECT_EQ(b.keys.front(), "k");  // unchanged: the template's keys
        }
    }
    s.PressKey("l");  // reaches the hit button: the player's feedback plays
    EXPECT_TRUE(w.HasLog("PlayTurnAttack"));
}

TEST_F(Around, AResumeIsCountedInWhenTheSettingsWantIt) {
    struct Case {
        int setting;  // 0 follows the mode, 1 always, 2 never
        JudgeMode mode;
        bool counted;
    };
    // Never is paired with precise and always with classic, the modes that would decide the other
    // way under 0; then 0 runs with both modes. A setting that was ignored would therefore fail
    // one of the first two cases.
    for (Case c : {Case{2, JudgeMode::Precise, false}, Case{1, JudgeMode::Classic, true},
                   Case{0, JudgeMode::Classic, false}, Case{0, JudgeMode::Precise, true}}) {
        SCOPED_TRACE(testing::Message()
                     << c.setting << (c.mode == JudgeMode::Precise ? " precise" : " classic"));
        GameSettings s2 = w->Get<SettingsStore>().current();
        s2.resumeCountdown = c.setting;
        w->Get<SettingsStore>().Set(s2);
        w->Get<TimingSession>().SetMode(c.mode);  // as the command line's --judge sets it
        // Loading the level again for each case gives it a fresh run that starts under the new
        // setting and mode.
        ASSERT_TRUE(w->LoadSceneNow("Game"));
        w.StepSeconds(3);
        s.PressKey("escape");  // pause
        w.Step();
        ASSERT_NE(Panel<StopPanel>("StopPanel"), nullptr);
        EXPECT_EQ(Time::timeScale(), 0);
        s.PressKey("escape");  // resume
        w.Step(2);
        EXPECT_EQ(Panel<StopPanel>("StopPanel"), nullptr);
        if (!c.counted) {
            EXPECT_EQ(Panel<CountdownPanel>("CountdownPanel"), nullptr);
            EXPECT_EQ(Time::timeScale(), 1);
            continue;
        }
        // Time stays stopped during the count, so the countdown cannot run on scaled time.
        ASSERT_NE(Panel<CountdownPanel>("CountdownPanel"), nullptr);
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_EQ(TextOf("CountText"), "3");
        // 3 stands for the first second and 2 for the next, so 1.5 s shows 2. At 1.5 + 1.6 = 3.1 s
        // the three seconds are over and time runs again.
        w.StepSeconds(1.5);
        EXPECT_EQ(TextOf("CountText"), "2");
        w.StepSeconds(1.6);
        EXPECT_EQ(Panel<CountdownPanel>("CountdownPanel"), nullptr);
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

// Rows exist for the visible part of the list and not per entry, so their number must not grow
// with the library.
TEST_F(Around, AThousandSongsMakeOnlyTheRowsInView) {
    // The paths are added without any file being written, which makes these entries greyed ones.
    auto& library = w->Get<SongLibrary>();
    for (int i = 0; i < 1000; ++i)
        library.AddFile(data / ("song" + std::to_string(i) + ".ogg"));
    s.PressKey("s");
    w.Step();
    SongSelectPanel* list = Panel<SongSelectPanel>("SongSelectPanel");
    ASSERT_NE(list, nullptr);
    int rows = 0;
    w->ForEachObject(true, [&](GameObject* go) { rows += go->name.rfind("SongRow", 0) == 0; });
    EXPECT_EQ(rows, list->visibleRows());
    EXPECT_GT(rows, 5);
    EXPECT_LT(rows, 20);
    s.PressKey("down");
    EXPECT_EQ(list->selected(), 1);
    s.PressKey("pagedown");
    EXPECT_GT(list->selected(), 5);
    s.PressKey("end");  // the last entry comes into view
    w.Step();
    EXPECT_GT(list->scroll(), 990);
    // The built-in song is entry 0 and the thousand files follow it, so the last index is 1000,
    // not 999.
    EXPECT_EQ(list->selected(), 1000);
    s.PressKey("home");
    EXPECT_EQ(list->selected(), 0);
    // Back to a file entry: home had selected the built-in song, which return would start.
    s.PressKey("end");
    // A greyed entry cannot be played: the list stays, with the reason.
    s.PressKey("return");
    w.Step();
    EXPECT_EQ(w->activeScene().name, "Tamsine");
    EXPECT_NE(TextOf("StatusText").find("the file is gone"), std::string::npos) << TextOf("StatusText");
}

}  // namespace
}  // namespace game::test
