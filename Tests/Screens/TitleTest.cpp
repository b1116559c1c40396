// The title screen as its scene file makes it: the growing cover, the music fade, the tutorial
// overlay, and one load of the game scene however often the button is clicked.
#include <gtest/gtest.h>

#include "Engine/audio/AudioSource.h"
#include "Engine/tween/Tweens.h"
#include "Engine/ui/Button.h"
#include "SwitchScence.h"
#include "Tests/Screens/ScreenWorld.h"

namespace game::test {
namespace {

struct Title : ::testing::Test {
    Title() {
        Time::SetTargetFrameRate(30);
        EXPECT_TRUE(w->LoadSceneNow("Tamsine"));
        s.RecordSceneLoads();  // from here on, loads are only written down
        w.Step();
        title = GameObject::Find("TitleBtn")->GetComponent<SwitchScence>();
    }
    RectTransform* Cover() const {
        return dynamic_cast<RectTransform*>(GameObject::Find("TitleCanvas")->transform()->Find("Cover"));
    }
    engine::AudioSource* Music() const {
        return GameObject::Find("TitleMusic")->GetComponent<engine::AudioSource>();
    }

    ScreenWorld s{true};
    engine::test::TestWorld& w = s.w;
    SwitchScence* title = nullptr;
};

TEST_F(Title, TheSceneHasTheSpinningButtonTheHiddenCoverAndTheMusic) {
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_FALSE(Cover()->gameObject()->activeSelf());
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_TRUE(Music()->loop);
    EXPECT_EQ(Music()->clip->name, "TitleMusic");
    const float before = title->transform()->localEulerAngles().z;
    w.Step(30);
    EXPECT_NEAR(title->transform()->localEulerAngles().z - before, 30.0f, 0.05f);
    EXPECT_TRUE(w.Errors().empty()) << ::testing::PrintToString(w.Errors());
}

TEST_F(Title, TheCoverGrowsToOneAndAHalfDiagonalsThenTheGameLoads) {
    // 1.5 x sqrt(1080^2 + 1920^2) / 400 = 8.26 for a cover 400 units wide.
    Cover()->SetSizeDelta({400, 400});
    s.Tap(GameObject::Find("TitleBtn"));
    EXPECT_TRUE(Cover()->gameObject()->activeSelf());
    w.Step(59);  // the growth moves from the frame after the click's: 59 of its 60 frames
    EXPECT_NEAR(Cover()->localScale().x, 8.26f, 0.01f);
    EXPECT_TRUE(s.loads.empty());
    w.Step();
    EXPECT_EQ(s.loads, std::vector<std::string>{"Game"});
}

TEST_F(Title, ManyClicksLoadTheGameOnce) {
    std::vector<double> loadedAt;
    s.onLoad = [&](const std::string&) { loadedAt.push_back(w.host().now()); };
    const double first = w.host().now();
    // Two clicks in one frame (a tap and the key), so two growths end together; then more taps,
    // which the cover lets through to the button.
    w->Get<engine::UIService>().Rebuild();
    const Vector2 centre = *engine::UIService::ScreenCenterOf(*GameObject::Find("TitleBtn"));
    w.Press(centre);
    w.Release(centre);
    s.PressKey("return");
    EXPECT_EQ(Tweens::CountTweensOf(Cover()), 2);
    for (int i = 0; i < 3; ++i)
        s.Tap(GameObject::Find("TitleBtn"));
    EXPECT_EQ(w.CountLog("Scene"), 0);
    w.StepSeconds(3);
    EXPECT_EQ(s.loads, std::vector<std::string>{"Game"});
    // When the first growth ends: in the frame that begins one second after the first click's.
    ASSERT_EQ(loadedAt.size(), 1u);
    EXPECT_NEAR(loadedAt[0] - first, 1.0, 1e-6);
}

TEST_F(Title, TheMusicFadesWhileTheCoverGrowsAndALongFadeIsCutShortByTheLoad) {
    title->fadeDuration = 2;
    Handle<engine::AudioSource> music(Music());
    const float start = music->volume();
    s.Tap(GameObject::Find("TitleBtn"));
    w.Step(30);
    EXPECT_LT(music->volume(), start);
    EXPECT_GT(music->volume(), 0.0f);
    float last = -1;
    while (s.loads.empty() && w.host().now() < 5) {
        last = music->volume();
        w.Step();
    }
    EXPECT_EQ(s.loads, std::vector<std::string>{"Game"});
    // InQuad over 2 s, half-way when the scene changes: three quarters of the volume left.
    EXPECT_NEAR(last, start * 0.75f, 0.02f);
}

TEST_F(Title, WithoutMusicTheClickStillGrowsTheCoverAndLoadsTheGame) {
    DestroyImmediate(GameObject::Find("TitleMusic"));
    s.Tap(GameObject::Find("TitleBtn"));
    w.StepSeconds(1.1);
    EXPECT_EQ(s.loads, std::vector<std::string>{"Game"});
}

TEST_F(Title, TheTutorialOpensAndClosesByButtonOrKey) {
    GameObject* teach = GameObject::Find("TitleCanvas")->transform()->Find("TeachUI")->gameObject();
    title->ShowTeachUI();
    EXPECT_TRUE(teach->activeSelf());
    title->HideTeachUI();
    EXPECT_FALSE(teach->activeSelf());
    s.TapNamed("HelpBtn");
    EXPECT_TRUE(teach->activeSelf());
    s.TapNamed("CloseTeachBtn");
    EXPECT_FALSE(teach->activeSelf());
    s.PressKey("h");
    EXPECT_TRUE(teach->activeSelf());
    // Enter closes the overlay; the play button under it is not pressed through it.
    s.PressKey("return");
    EXPECT_FALSE(teach->activeSelf());
    w.StepSeconds(1.5);
    EXPECT_TRUE(s.loads.empty());
    s.PressKey("return");
    w.StepSeconds(1.1);
    EXPECT_EQ(s.loads, std::vector<std::string>{"Game"});
}

TEST_F(Title, TheNamePulsesOnTheMusicsBeat) {
    Transform* logo = GameObject::Find("TitleLogo")->transform();
    float largest = 0;
    for (int i = 0; i < 90; ++i) {
        w.Step();
        largest = std::max(largest, logo->localScale().x);
    }
    EXPECT_NEAR(largest, 1.04f, 1e-3f);
    EXPECT_TRUE(w.Errors().empty()) << ::testing::PrintToString(w.Errors());
}

}  // namespace
}  // namespace game::test
