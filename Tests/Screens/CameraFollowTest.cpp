// The game camera's follow: where it heads, how smoothly, the part of the view the player is
// kept in, and the background that covers the view.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/assets/Resources.h"
#include "Game/CameraFollow.h"
#include "Tests/Screens/ScreenWorld.h"

namespace game::test {
namespace {

struct Follow : ::testing::Test {
    Follow() {
        GameObject* cam = w->CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 8;  // 16 units high, 9 wide on 1080 x 1920
        GameObject* bg = w->CreateGameObject("Background", cam->transform());
        background = bg->AddComponent<SpriteRenderer>();
        background->sprite = Resources::Load<Sprite>("Sprites/Background");
        player = w->CreateGameObject("Player")->transform();
        follow = cam->AddComponent<CameraFollow>();
        follow->target = Handle<Transform>(player);
        follow->background = Handle<SpriteRenderer>(background);
        follow->keepInViewMin = {0.1f, 0.3f};
        follow->keepInViewMax = {0.9f, 0.9f};
    }
    Vector3 At() const { return camera->transform()->position(); }

    ScreenWorld s;
    // Bound to a member of `s`, so `s` has to be declared first; both are ready before the
    // constructor body uses `w`.
    engine::test::TestWorld& w = s.w;
    Camera* camera = nullptr;
    SpriteRenderer* background = nullptr;
    Transform* player = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(Follow, ItStartsOnItsGoalThenClosesTheGapSmoothly) {
    player->SetPosition({2, 1, 0});
    w.Step();
    EXPECT_NEAR(At().x, 2, 1e-5f);
    EXPECT_NEAR(At().y, 1, 1e-5f);
    EXPECT_EQ(At().z, -10.0f);
    player->SetPosition({3, 1, 0});
    w.Step();
    // One frame closes 1 - exp(-dt / 0.35) of the gap, about 0.047 here, so x comes to about
    // 2.047. The player is still well inside the kept part, so only the smoothing is measured.
    const float share = 1 - std::exp(-(1.0f / 60) / 0.35f);
    EXPECT_NEAR(At().x, 2 + share, 1e-4f);
    w.StepSeconds(2);
    EXPECT_NEAR(At().x, 3, 0.01f);
    // Paused, it holds.
    player->SetPosition({4, 1, 0});
    Time::SetTimeScale(0);
    const Vector3 held = At();
    w.Step(30);
    EXPECT_EQ(At(), held);
}

TEST_F(Follow, ALongJumpNeverTakesThePlayerOutOfTheKeptPartOfTheView) {
    player->SetPosition({0, 0, 0});
    w.Step();
    player->SetPosition({20, -12, 0});
    // Smoothing alone would move x by only about 0.93 of the 20 units. To hold the player at 0.9
    // and 0.3 the camera must reach about (16.4, -8.8): 3.6 units left of the player and 3.2
    // above.
    w.Step();
    const Vector3 v = camera->WorldToViewportPoint(player->position());
    EXPECT_NEAR(v.x, 0.9f, 1e-4f);
    EXPECT_NEAR(v.y, 0.3f, 1e-4f);
}

TEST_F(Follow, ItLooksAheadAlongThePath) {
    auto* line = w->CreateGameObject("LineGenerator")->AddComponent<LineGenerator>();
    for (int i = 0; i < 10; ++i)
        line->pathPoints.push_back({1.5f * static_cast<float>(i), 0, 0});
    line->currentSegmentIndex = 2;
    follow->path = Handle<LineGenerator>(line);
    follow->lookAheadPoints = 4;
    follow->lookAheadWeight = 0.5f;
    follow->lookAheadLimit = 10;
    follow->framing = {0, 1};
    player->SetPosition(line->pathPoints[2]);
    // Half-way to point 6, with the focus one unit above the view's centre.
    EXPECT_NEAR(follow->Goal().x, 0.5f * (3.0f + 9.0f), 1e-5f);
    EXPECT_NEAR(follow->Goal().y, -1.0f, 1e-5f);
    // A lead longer than the limit is cut to it, in the same direction.
    follow->lookAheadLimit = 2;
    // The weighted lead is 0.5 * (9 - 3) = 3 units, which the limit cuts to 2, giving x = 5.
    EXPECT_NEAR(follow->Goal().x, 3.0f + 2.0f, 1e-5f);
    EXPECT_NEAR(follow->Goal().y, -1.0f, 1e-5f);
    follow->lookAheadLimit = 10;
    line->currentSegmentIndex = 8;  // near the end the look-ahead stops at the last point
    player->SetPosition(line->pathPoints[8]);
    // Index 8 + 4 would be point 12, but the last is point 9 at x = 13.5, so the goal is 12.75.
    EXPECT_NEAR(follow->Goal().x, 0.5f * (12.0f + 13.5f), 1e-5f);
}

TEST_F(Follow, TheBackgroundCoversTheViewOnAnyScreen) {
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}, std::pair{800, 800}}) {
        w.host().SetScreenSize(width, height);
        w.Step();
        const Vector2 view{2 * 8 * camera->aspect(), 16};
        const Vector2 size = background->sprite->size() * background->transform()->localScale().x;
        EXPECT_GE(size.x, view.x - 1e-3f) << width << "x" << height;
        EXPECT_GE(size.y, view.y - 1e-3f) << width << "x" << height;
        // One axis must fit exactly, so a background that is merely far too large fails as well.
        EXPECT_TRUE(std::abs(size.x - view.x) < 1e-3f || std::abs(size.y - view.y) < 1e-3f);
    }
}

}  // namespace
}  // namespace game::test
