/*
 * Checks the fixed step count and the clocks against values worked out by hand. The frame length
 * is set through the host, so results do not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include "Tests/core/Probe.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

struct StepCase {
    double frame;
    double timeScale;
    int frames;
    int expectedFixedSteps;
};

class FixedStepAccumulator : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepAccumulator, CountsStepsOnScaledTime) {
    const StepCase c = GetParam();
    TestWorld w;
    w.host().SetFrameStep(c.frame);
    auto* p = w->CreateGameObject("P")->AddComponent<Probe>();
    w.Step();  // Start runs; from here on FixedUpdate counts
    // The first frame may already have run fixed steps, so only the difference counts, and its
    // leftover time carries over. With 0.01 s frames it leaves 0.01 s; three more make 0.04 s,
    // hence 2 steps and not 1.
    int before = p->fixedUpdates;
    Time::SetTimeScale(static_cast<float>(c.timeScale));
    w.Step(c.frames);
    EXPECT_EQ(p->fixedUpdates - before, c.expectedFixedSteps);
}

INSTANTIATE_TEST_SUITE_P(Table, FixedStepAccumulator,
                         ::testing::Values(StepCase{1.0 / 60, 1.0, 60, 50},  // 1 s of 0.02 s steps
                                           StepCase{1.0 / 60, 0.0, 120, 0},  // paused: none
                                           StepCase{1.0 / 60, 0.5, 120, 50},
                                           StepCase{0.05, 1.0, 4, 10},   // several steps in one frame
                                           StepCase{0.01, 1.0, 3, 2}));  // a step every second frame

// Eight frames of 0.125 s make exactly 1 s. Eight more at scale 0 leave scaled time at 1 but bring
// unscaled time to 2.
TEST(Time, ClocksAdvanceByExactFrameSteps) {
    TestWorld w;
    w.host().SetFrameStep(0.125);
    w.Step(8);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_EQ(Time::frameCount(), 8);
    Time::SetTimeScale(0);
    w.Step(8);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 2.0f);
}

}  // namespace
}  // namespace engine::test
