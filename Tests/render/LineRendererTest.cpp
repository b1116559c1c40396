#include <gtest/gtest.h>

#include "Engine/render/Camera.h"
#include "Engine/render/LineRenderer.h"
#include "Tests/testkit/TestWorld.h"

namespace engine {
namespace {

struct LineFixture : ::testing::Test {
    LineFixture() {
        GameObject* cam = w->CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5;  // 10 units over 1920 px: 192 px per unit
        camera->transform()->SetPosition({0, 0, -10});
        line = w->CreateGameObject("Line")->AddComponent<LineRenderer>();
        line->width = 0.5f;
    }
    std::vector<DrawQuad> Quads() const {
        std::vector<DrawQuad> out;
        line->AppendQuads(camera->ProjectionFor(1080, 1920), out);
        return out;
    }
    test::TestWorld w;
    Camera* camera;
    LineRenderer* line;
};

TEST_F(LineFixture, OneQuadPerSegmentWithOpenOnesLeftOut) {
    line->positions = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    line->openSegments = {false, true, false};
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    // The first segment runs from x = -2 to 0 (540 - 384 to 540 px) and is 0.5 units (96 px) wide.
    EXPECT_NEAR(quads[0].v[0].x, 156, 0.5);
    EXPECT_NEAR(quads[0].v[1].x, 540, 0.5);
    EXPECT_NEAR(quads[0].v[3].y - quads[0].v[0].y, 96, 0.5);
    // The vertical last segment is as wide across x.
    EXPECT_NEAR(std::fabs(quads[1].v[3].x - quads[1].v[0].x), 96, 0.5);
}

TEST_F(LineFixture, SegmentsOffTheScreenAreSkippedAndShortPathsDrawNothing) {
    line->positions = {{0, 0, 0}};
    EXPECT_TRUE(Quads().empty());
    line->positions = {{0, 0, 0}, {1, 0, 0}, {40, 0, 0}, {41, 0, 0}};
    auto quads = Quads();
    EXPECT_EQ(quads.size(), 2u);  // the one from 40 to 41 is far to the right of the view
}

}  // namespace
}  // namespace engine
