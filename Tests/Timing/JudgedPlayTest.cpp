// Presses judged in a play: the music clock, the path generator and the HUD on the headless
// host, pressed the way a player presses (pointer or finger going down over the HUD's buttons).
#include <gtest/gtest.h>

#include "Engine/audio/AudioSource.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/UIService.h"
#include "Path/PressJudgement.h"
#include "ProjectBase/UI/UIManager.h"
#include "RegisterScreens.h"
#include "Tests/Game/PlayField.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Timing/PreciseJudge.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"
#include "UI/CountdownPanel.h"
#include "UI/FailPanel.h"
#include "UI/GameC.h"
#include "UI/StopPanel.h"
#include "UI/TimingHud.h"

namespace game::test {
namespace {

struct JudgedPlay {
    explicit JudgedPlay(JudgeMode mode, double frameStep = 1.0 / 64.0, int32_t offsetMs = 0) : f(frameStep) {
        RegisterScreenComponents(f.w->Get<ComponentRegistry>());
        auto& session = f.w->Get<TimingSession>();
        session.SetMode(mode);
        session.SetOffsetMs(offsetMs);
    }
    // Beats every 0.5 s from 1.0 s; bugs on `bugs`; the HUD over it all. The built-in level table
    // makes gaps from points 2 and 10 (due at 2.0 s and 6.0 s).
    void Begin(std::vector<int> bugs, int beats = 12) {
        f.Begin(EvenBeats(beats, 1.0f, 0.5f));
        for (int k : bugs)
            f.PlaceObstacle(k);
        UIManager::Instance().ShowPanel<GameC>("GameC", UIManager::UIM_layer::Bottom, nullptr, "UI/");
        f.w.Step();
        judgement = PressJudgement::For(f.gen);
        ASSERT_NE(judgement, nullptr);
    }
    Vector2 Centre(const char* button) {
        for (Button* b : f.w->FindObjectsOfType<Button>())
            if (b->gameObject()->name == button) return *UIService::ScreenCenterOf(*b->gameObject());
        ADD_FAILURE() << "no button " << button;
        return Vector2{};
    }
    // A tap going down at `at` seconds of the host's clock and up a frame later.
    void Tap(const char* button, double at, int64_t finger = 1) {
        const Vector2 p = Centre(button);
        f.w.host().ScheduleFinger(at, finger, true, p);
        f.w.host().ScheduleFinger(at + 0.02, finger, false, p);
    }
    // The host's time at which the music reaches `music` (the clocks run together headless; the
    // clock read now, between frames, not the last frame's reading).
    double HostTimeOf(double music) { return music - f.amm->MusicTimeNow() + f.w.host().now(); }

    testing_support::PersistentFolder folder;  // what the play saves stays out of the player's own
    PlayField f;
    PressJudgement* judgement = nullptr;
};

TEST(JudgedPlay, ScriptedPressesAreJudgedAtTheirOwnMomentAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        JudgedPlay p(JudgeMode::Precise, 1.0 / fps);
        p.Begin({4, 6});
        ASSERT_TRUE(p.f.StepToMusic(1.5));
        // Bug 4 is due at 3.0 s of music: pressed 12.3 ms late, bug 6 (4.0 s) 31.7 ms early.
        p.Tap("HitBtn", p.HostTimeOf(3.0123));
        p.Tap("HitBtn", p.HostTimeOf(3.9683), 2);
        std::vector<Judgement> seen;
        int64_t count = 0;
        ASSERT_TRUE(p.f.StepUntil([&] {
            if (p.judgement->judgements() != count && p.judgement->last()) {
                count = p.judgement->judgements();
                if (p.judgement->last()->kind == Judgement::Kind::Judged)
                    seen.push_back(*p.judgement->last());
            }
            return seen.size() >= 2;
        }));
        EXPECT_NEAR(seen[0].error, 0.0123, 0.001);
        EXPECT_EQ(seen[0].target.point, 4);
        EXPECT_NEAR(seen[1].error, -0.0317, 0.001);
        EXPECT_EQ(seen[1].grade, Grade::Perfect);
    }
}

TEST(JudgedPlay, TheOffsetShiftsJudgedTimes) {
    JudgedPlay p(JudgeMode::Precise, 1.0 / 64.0, 40);
    p.Begin({4});
    ASSERT_TRUE(p.f.StepToMusic(1.5));
    p.Tap("HitBtn", p.HostTimeOf(3.040));  // 40 ms late to the ear, the player's usual
    ASSERT_TRUE(p.f.StepUntil([&] { return p.judgement->last().has_value(); }));
    EXPECT_NEAR(p.judgement->last()->error, 0.0, 0.001);
}

TEST(JudgedPlay, APreciseHitStrikesTheBugAndScoresItsGrade) {
    JudgedPlay p(JudgeMode::Precise);
    p.Begin({4});
    Handle<GameObject> bug(p.f.gen->obstaclesAtPoint.at(4).Get());
    ASSERT_TRUE(p.f.StepToMusic(1.5));
    p.Tap("HitBtn", p.HostTimeOf(2.0));      // the gap: Perfect
    p.Tap("HitBtn", p.HostTimeOf(3.07), 2);  // the bug: Good
    ASSERT_TRUE(p.f.StepToMusic(3.6));
    EXPECT_EQ(p.f.gen->playerScore, 300 + 100);
    EXPECT_EQ(p.f.gen->failCount, 0);
    EXPECT_EQ(p.f.gen->obstaclesAtPoint.count(4), 0u);
    EXPECT_EQ(p.f.w.CountLog("PlayTurnAttack"), 2);
    p.f.w.StepSeconds(0.3);
    EXPECT_FALSE(bug) << "struck: it collapses";
}

TEST(JudgedPlay, UnpressedTargetsAreMissesWhenTheirWindowClosesAndTheTenthFails) {
    JudgedPlay p(JudgeMode::Precise);
    // With the gaps of points 2 and 10: ten targets.
    p.Begin({3, 4, 5, 6, 7, 8, 9, 11}, 16);
    // The gap of point 2 is due at 2.0 s: reached then, missed only once its window has closed.
    ASSERT_TRUE(p.f.StepToMusic(2.1));
    EXPECT_EQ(p.f.gen->failCount, 0) << "the window is still open after the bug is reached";
    ASSERT_TRUE(p.f.StepToMusic(2.2));
    EXPECT_EQ(p.f.gen->failCount, 1);
    EXPECT_EQ(p.f.w.CountLog("PlayHurtFlash"), 1);
    EXPECT_EQ(p.f.w.CountLog("[LineGenerator] Judged miss at 2, failCount=1"), 1);
    EXPECT_EQ(p.f.w.CountLog("[LineGenerator] Missed obstacle"), 0) << "the traversal leaves it to the judge";
    ASSERT_TRUE(p.f.StepUntil([&] { return p.f.gen->playState().outcome != PlayOutcome::Running; }));
    EXPECT_EQ(p.f.gen->playState().outcome, PlayOutcome::Failed);
    EXPECT_EQ(p.f.gen->failCount, 10);
    EXPECT_FALSE(p.f.amm->isPlaying);
    EXPECT_NE(UIManager::Instance().GetPanel<FailPanel>("FailPanel"), nullptr);
    EXPECT_EQ(p.judgement->judge()->stats().miss, 10);
    EXPECT_EQ(p.judgement->livesLeft(), 0);
}

TEST(JudgedPlay, StrayPressesBreakTheComboAndADashClearsAGap) {
    JudgedPlay p(JudgeMode::Precise);
    p.Begin({});  // the built-in table's gap: key 4's row, the segment from point 2
    ASSERT_EQ(p.f.gen->disconnectIndices.count(2), 1u);
    ASSERT_TRUE(p.f.StepToMusic(1.2));
    p.Tap("HitBtn", p.HostTimeOf(1.25));      // nothing near: stray
    p.Tap("SkipBtn", p.HostTimeOf(2.01), 2);  // the gap is due at 2.0 s (point 2)
    ASSERT_TRUE(p.f.StepToMusic(2.3));
    const TimingStats& s = p.judgement->judge()->stats();
    EXPECT_EQ(s.stray, 1);
    EXPECT_EQ(s.perfect, 1);
    EXPECT_EQ(s.combo, 1);
    EXPECT_EQ(p.f.gen->playerScore, 300) << "graded points; no dash point on top";
    EXPECT_EQ(p.f.w.CountLog("PlayDashStretch"), 1);
}

TEST(JudgedPlay, HitActsOnPointerDownOnceAndEveryFingerCounts) {
    JudgedPlay p(JudgeMode::Precise);
    p.Begin({4});
    ASSERT_TRUE(p.f.StepToMusic(2.8));
    const Vector2 hit = p.Centre("HitBtn");
    const int64_t before = p.judgement->judgements();  // the gap of point 2, missed
    // Two thumbs in one frame: two presses (the bug, then a stray).
    p.f.w.host().ScheduleFinger(p.f.w.host().now(), 1, true, hit);
    p.f.w.host().ScheduleFinger(p.f.w.host().now(), 2, true, hit);
    p.f.w.Step();
    EXPECT_EQ(p.judgement->judgements(), before + 2);
    EXPECT_EQ(p.f.w.CountLog("PlayTurnAttack"), 2);
    // Held: no repeat; lifted: no second press on release.
    p.f.w.Step(5);
    p.f.w.host().ScheduleFinger(p.f.w.host().now(), 1, false, hit);
    p.f.w.host().ScheduleFinger(p.f.w.host().now(), 2, false, hit);
    p.f.w.Step(2);
    EXPECT_EQ(p.judgement->judgements(), before + 2);
    // A mouse click: judged on the press, its release click is no second press.
    p.f.w.Press(hit);
    p.f.w.Step();
    p.f.w.Release(hit);
    p.f.w.Step(2);
    EXPECT_EQ(p.judgement->judgements(), before + 3);
}

// Hammering HIT: the strays between targets cost lives (after one forgiven), each one sounds the
// miss, and calm strays cost nothing.
TEST(JudgedPlay, HammeredStraysCostLivesAndSoundTheMiss) {
    JudgedPlay p(JudgeMode::Precise);
    p.Begin({4});
    TimingHud* hud = p.f.w->FindObjectOfType<TimingHud>();
    ASSERT_NE(hud, nullptr);
    AudioSource* missSound = hud->gameObject()->GetComponent<AudioSource>();
    ASSERT_NE(missSound, nullptr);
    ASSERT_TRUE(p.f.StepToMusic(1.0));
    p.Tap("HitBtn", p.HostTimeOf(1.05));     // calm: nothing before it
    p.Tap("HitBtn", p.HostTimeOf(1.45), 2);  // calm: 400 ms on
    ASSERT_TRUE(p.f.StepToMusic(1.5));
    EXPECT_EQ(p.f.gen->failCount, 0);
    EXPECT_FALSE(missSound->isPlaying());
    p.Tap("HitBtn", p.HostTimeOf(1.55));     // hammered, forgiven
    p.Tap("HitBtn", p.HostTimeOf(1.65), 2);  // hammered: a life
    p.Tap("HitBtn", p.HostTimeOf(1.75));     // and another
    ASSERT_TRUE(p.f.StepToMusic(1.76));
    EXPECT_EQ(p.f.gen->failCount, 2);
    EXPECT_EQ(p.f.w.CountLog("[LineGenerator] Stray press counted as a miss, failCount=2"), 1);
    EXPECT_TRUE(missSound->isPlaying());
    EXPECT_EQ(p.judgement->judge()->stats().stray, 5);
    EXPECT_EQ(p.judgement->judge()->stats().miss, 0) << "strays stay strays in the tally";
}

// A failed Precise play with enough judged presses offers the offset they suggest, on the fail
// panel, where it can be pressed (the panel dims the HUD and takes every press).
TEST(JudgedPlay, TheOfferOfAFailedPlayIsPressedOnTheFailPanel) {
    JudgedPlay p(JudgeMode::Precise);
    std::vector<int> bugs;
    for (int k = 3; k < 58; ++k)
        if (k != 10) bugs.push_back(k);
    p.Begin(bugs, 60);
    const auto* judge = dynamic_cast<const PreciseJudge*>(p.judgement->judge());
    ASSERT_NE(judge, nullptr);
    ASSERT_TRUE(p.f.StepToMusic(0.5));
    // The first 34 targets pressed 40 ms late, then nothing: ten misses fail the play.
    for (size_t i = 0; i < 34; ++i)
        p.Tap("HitBtn", p.HostTimeOf(judge->targets()[i].time + 0.040), static_cast<int64_t>(i % 2 + 1));
    ASSERT_TRUE(p.f.StepUntil([&] { return p.f.gen->playState().outcome == PlayOutcome::Failed; }));
    auto* panel = UIManager::Instance().GetPanel<FailPanel>("FailPanel");
    ASSERT_NE(panel, nullptr);
    p.f.w.Step(3);
    GameObject* offer = nullptr;
    for (Button* b : p.f.w->FindObjectsOfType<Button>())
        if (b->gameObject()->name == "UseOffsetBtn") offer = b->gameObject();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->activeInHierarchy());
    EXPECT_EQ(offer->transform()->parent(), panel->transform());
    const Vector2 at = *UIService::ScreenCenterOf(*offer);
    p.f.w.Press(at);
    p.f.w.Step();
    p.f.w.Release(at);
    p.f.w.Step(2);
    EXPECT_EQ(p.f.w->Get<TimingSession>().offsetMs(), 40);
    EXPECT_EQ(LoadAudioOffsetMs(), 40) << "kept for the next play";
    EXPECT_FALSE(offer->activeInHierarchy());
}

TEST(JudgedPlay, PressesUnderThePausePanelOrTheCountdownAreNeverJudged) {
    for (bool countdown : {false, true})
        for (JudgeMode mode : {JudgeMode::Classic, JudgeMode::Precise}) {
            SCOPED_TRACE(countdown ? "countdown" : "pause");
            JudgedPlay p(mode);
            p.Begin({4});
            ASSERT_TRUE(p.f.StepToMusic(2.6));
            if (countdown)
                UIManager::Instance().ShowPanel<CountdownPanel>("CountdownPanel", UIManager::UIM_layer::Top,
                                                                nullptr, "UI/");
            else
                UIManager::Instance().ShowPanel<StopPanel>("StopPanel", UIManager::UIM_layer::Mid, nullptr,
                                                           "UI/");
            p.f.w.Step(3);
        ASSERT_EQ(Time::timeScale(), 0) << "the panel holds the play";
            const int64_t before = p.judgement->judgements();
            p.Tap("HitBtn", p.f.w.host().now());
            p.f.w.Key("space", true);
            p.f.w.Step(3);
            EXPECT_EQ(p.judgement->judgements(), before);
            EXPECT_EQ(p.f.gen->playerScore, 0);
            EXPECT_EQ(p.f.w.CountLog("PlayTurnAttack"), 0);
        }
}

TEST(JudgedPlay, ClassicKeepsItsRulesAndJudgesAtThePressMoment) {
    JudgedPlay p(JudgeMode::Classic);
    p.Begin({1});
    ASSERT_TRUE(p.f.StepToMusic(1.05));
    // Classic takes a hit anywhere on the way to the bug: long before it is due (1.5 s).
    p.Tap("HitBtn", p.HostTimeOf(1.2));
    ASSERT_TRUE(p.f.StepToMusic(1.4));
    EXPECT_EQ(p.f.gen->playerScore, 1);
    EXPECT_EQ(p.f.w.CountLog("[LineGenerator] Obstacle hit! Score: 1"), 1);
    ASSERT_TRUE(p.judgement->last().has_value());
    EXPECT_NEAR(p.judgement->last()->error, 1.2 - 1.5, 0.001) << "the feedback measures it against the bug";
    EXPECT_EQ(p.judgement->last()->target.point, 1);
}

}  // namespace
}  // namespace game::test
