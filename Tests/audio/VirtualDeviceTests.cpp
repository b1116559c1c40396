// The virtual device renders exactly the frames that the frame clock's seconds are worth.
#include <gtest/gtest.h>

#include "Engine/audio/AudioSettings.h"
#include "Tests/audio/AudioTestSupport.h"

namespace engine::test {
namespace {

// Stands in for the mixer and records how much it is asked for and in what portions. It fills n *
// 2 values because the output is interleaved stereo.
struct Counting final : AudioRenderer {
    int64_t frames = 0;
    int calls = 0;
    int largest = 0;
    void Render(float* out, int n, double) override {
        frames += n;
        ++calls;
        largest = std::max(largest, n);
        std::fill(out, out + n * 2, 0.0f);
    }
};

struct StepCase {
    int rate;
    double step;
    int steps;
    int64_t frames;
};

class VirtualDeviceSteps : public ::testing::TestWithParam<StepCase> {};

// A step is rarely worth a whole number of frames. At 22050 Hz a sixtieth of a second is 367.5, so
// dropping the half each time would lose 60 frames over 120 steps.
TEST_P(VirtualDeviceSteps, KeepTheFractionalRemainder) {
    const StepCase& c = GetParam();
    VirtualAudioDevice device;
    Counting renderer;
    AudioFormat format;
    format.sampleRate = c.rate;
    format.bufferFrames = 256;
    ASSERT_TRUE(device.Open(format, renderer));
    for (int i = 0; i < c.steps; ++i)
        device.Advance(c.step);
    EXPECT_EQ(renderer.frames, c.frames);
    EXPECT_EQ(device.framesRendered(), c.frames);
    // A long step is split: 800 frames need at least four calls when none may exceed 256.
    EXPECT_LE(renderer.largest, 256);
}

// The 36000-step row would show a slow drift from rounding 1/60, and the last two rows show that
// zero or negative time renders nothing.
INSTANTIATE_TEST_SUITE_P(Rates, VirtualDeviceSteps,
                         ::testing::Values(StepCase{48000, 1.0 / 60, 60, 48000},
                                           StepCase{44100, 1.0 / 60, 60, 44100},
                                           StepCase{48000, 1.0 / 144, 144, 48000},
                                           StepCase{22050, 1.0 / 60, 120, 44100},  // 367.5 frames a frame
                                           StepCase{48000, 1.0 / 60, 60 * 600, 48000 * 600},
                                           StepCase{48000, 0.0, 10, 0}, StepCase{48000, -1.0, 10, 0}));

TEST(VirtualDevice, TheWorldPullsOneFrameOfSoundPerFrame) {
    TestWorld tw;
    AudioSystem& audio = tw->Get<AudioSystem>();
    tw.Step(60);
    EXPECT_EQ(audio.virtualDevice()->framesRendered(), 48000);
    // The last output covers one step only, 800 stereo frames, not the whole second.
    EXPECT_EQ(audio.virtualDevice()->lastOutput().size(), 800u * 2);
    EXPECT_EQ(AudioSettings::dspTime(), 1.0);
    EXPECT_EQ(AudioSettings::outputSampleRate(), 48000);
}

TEST(VirtualDevice, CapturesWhatItRenders) {
    AudioWorld aw;
    aw.device.SetCapture(true);
    AudioSource* s = aw.MakeSource();
    s->clip = aw.Clip({0.5f, 0.25f});
    s->Play();
    aw.Frame(3);
    aw.Frame(1);
    // Captures from both calls are joined. The mono clip's two samples each go to both channels,
    // then two frames of silence follow.
    EXPECT_EQ(aw.device.captured(), (std::vector<float>{0.5f, 0.5f, 0.25f, 0.25f, 0, 0, 0, 0}));
    aw.device.ClearCapture();
    EXPECT_TRUE(aw.device.captured().empty());
}

}  // namespace
}  // namespace engine::test
