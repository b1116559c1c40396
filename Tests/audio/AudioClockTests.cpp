// The audio clock against a simulated device: callbacks that arrive late by a random amount, in
// bursts, or not at all, while the frame loop reads the clock at 60 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Engine/audio/AudioClock.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 256;
constexpr double kPeriod = static_cast<double>(kBuffer) / kRate;

// A device whose converter plays at a steady rate from a queue two buffers deep: it asks for
// buffer k when buffer k-2 has finished playing, and the callback arrives late by a random
// scheduling delay. A sound server may instead ask for four buffers at once.
struct Schedule {
    double lateMean = 0;  // mean scheduling delay of a callback (exponential), seconds
    int burst = 1;        // callbacks asked for together
    double drift = 0;     // the converter's crystal against the timer, relative
    double gapAt = -1;    // the device stops calling for a while at this time (a stall)
    double gapLength = 0;
    double pauseFrom = -1, pauseTo = -1;  // the global pause, by buffer due time
};

struct Result {
    // Error against what is heard, less its mean (the device's latency, which no clock built
    // on callbacks can see); from the second second on.
    double maxError = 0;
    double rmsError = 0;
    int stepsBack = 0;
    int aheadOfHandedOver = 0;  // readings more than one burst past the frames handed over
    int excludingStepsBack = 0;
    double excludingDuringPause = -1;  // how far the excluding reading moved inside the pause
};

Result Simulate(const Schedule& s, double seconds) {
    AudioClock clock;
    clock.Reset(kRate, kBuffer, true);
    std::mt19937 rng(7);
    std::exponential_distribution<double> late(1.0);
    const double period = kPeriod / (1 + s.drift);  // one buffer of the converter, in timer seconds
    auto asked = [&](int64_t k) {
        double t = static_cast<double>(k / s.burst * s.burst - s.burst) * period;
        if (s.gapAt >= 0 && t >= s.gapAt) t += s.gapLength;
        return t + late(rng) * s.lateMean;
    };
    Result r;
    std::vector<double> errors;
    double lastFrames = -1, lastExcluding = -1, pauseStartExcluding = -1;
    int64_t k = 0, pausedFrames = 0;
    double nextCallback = asked(0);
    for (double now = 0.0013; now < seconds;) {
        if (nextCallback <= now) {
            double due = static_cast<double>(k) * period;
            bool paused = due >= s.pauseFrom && due < s.pauseTo;
            clock.OnCallback(k * kBuffer, kBuffer, pausedFrames, paused, nextCallback);
            if (paused) pausedFrames += kBuffer;
            ++k;
            nextCallback = std::max(nextCallback, asked(k));
            continue;
        }
        AudioClock::Reading reading = clock.Read(now);
        if (reading.frames < lastFrames) ++r.stepsBack;
        if (reading.framesExcludingPause < lastExcluding) ++r.excludingStepsBack;
        if (reading.frames > static_cast<double>((k + s.burst) * kBuffer) + 1e-9) ++r.aheadOfHandedOver;
        lastFrames = reading.frames;
        lastExcluding = reading.framesExcludingPause;
        // Inside the pause by a margin of a few buffers either side (the clock runs ahead of
        // what is heard by the queue).
        if (now > s.pauseFrom + 0.02 && now < s.pauseTo - 0.02) {
            if (pauseStartExcluding < 0) pauseStartExcluding = reading.framesExcludingPause;
            r.excludingDuringPause = reading.framesExcludingPause - pauseStartExcluding;
        }
        if (now > 1.0 && s.gapAt < 0) errors.push_back(reading.frames / kRate - now / period * kPeriod);
        now += 1.0 / 60;
    }
    double mean = 0;
    for (double e : errors)
        mean += e / static_cast<double>(errors.size());
    double sumSq = 0;
    for (double e : errors) {
        r.maxError = std::max(r.maxError, std::abs(e - mean));
        sumSq += (e - mean) * (e - mean);
    }
    r.rmsError = errors.empty() ? 0 : std::sqrt(sumSq / static_cast<double>(errors.size()));
    return r;
}

TEST(AudioClock, SmoothsJitteryCallbacksAndNeverStepsBack) {
    Schedule s;
    s.lateMean = 0.0008;
    Result r = Simulate(s, 30);
    EXPECT_EQ(r.stepsBack, 0);
    EXPECT_EQ(r.aheadOfHandedOver, 0);
    // A clock that moved only at callbacks would swing by a whole buffer (5.3 ms).
    EXPECT_LT(r.maxError, 0.0015);
    EXPECT_LT(r.rmsError, 0.0005);
}

TEST(AudioClock, FollowsADeviceWhoseCrystalDrifts) {
    Schedule s;
    s.lateMean = 0.0003;
    s.drift = 300e-6;  // 14 frames a second against the timer
    Result r = Simulate(s, 60);
    EXPECT_EQ(r.stepsBack, 0);
    EXPECT_LT(r.maxError, 0.001);
}

TEST(AudioClock, CallbacksInBurstsStayMonotonic) {
    Schedule s;
    s.burst = 4;
    s.lateMean = 0.0003;
    Result r = Simulate(s, 20);
    EXPECT_EQ(r.stepsBack, 0);
    EXPECT_EQ(r.aheadOfHandedOver, 0);
    EXPECT_LT(r.maxError, 4 * kPeriod);
}

TEST(AudioClock, AStalledDeviceHoldsTheClockAndItGoesOnAfterwards) {
    Schedule s;
    s.lateMean = 0.0002;
    s.gapAt = 3.0;
    s.gapLength = 0.8;  // beyond the loop's reset threshold
    Result r = Simulate(s, 8);
    EXPECT_EQ(r.stepsBack, 0);
    EXPECT_EQ(r.aheadOfHandedOver, 0);
}

TEST(AudioClock, APaceThatMovesForGoodIsFollowedWithinAFewCallbacks) {
    // The device takes 8 ms longer once (an underrun, or a timer-paced device that overslept)
    // and keeps its new pace from then on.
    AudioClock clock;
    clock.Reset(kRate, kBuffer, true);
    auto arrival = [](int k) { return k * kPeriod + (k >= 200 ? 0.008 : 0.0); };
    double last = 0;
    int stepsBack = 0;
    double errorAfter = 0;
    for (int k = 0; k < 240; ++k) {
        clock.OnCallback(int64_t{k} * kBuffer, kBuffer, 0, false, arrival(k));
        double now = arrival(k) + kPeriod / 2;
        double reading = clock.Read(now).frames;
        if (reading < last) ++stepsBack;
        last = reading;
        if (k == 206) errorAfter = (reading - (k + 0.5) * kBuffer) / kRate;
    }
    EXPECT_EQ(stepsBack, 0);
    EXPECT_LT(std::abs(errorAfter), 0.0005);
}

TEST(AudioClock, TheExcludingPauseReadingStandsStillInThePause) {
    Schedule s;
    s.lateMean = 0.0005;
    s.pauseFrom = 4.0;
    s.pauseTo = 6.5;
    Result r = Simulate(s, 10);
    EXPECT_EQ(r.stepsBack, 0);
    EXPECT_EQ(r.excludingStepsBack, 0);
    EXPECT_EQ(r.excludingDuringPause, 0.0);

    // And it resumes counting after the pause, 2.5 s behind the full reading.
    AudioClock clock;
    clock.Reset(kRate, kBuffer, false);
    clock.OnCallback(0, 48000, 0, false, 0);
    clock.OnCallback(48000, 48000, 0, true, 1);
    clock.OnCallback(96000, 48000, 48000, false, 2);
    AudioClock::Reading reading = clock.Read(3);
    EXPECT_EQ(reading.frames, 144000);
    EXPECT_EQ(reading.framesExcludingPause, 96000);
}

TEST(AudioClock, WithoutSmoothingItReadsTheFramesHandedOver) {
    AudioClock clock;
    clock.Reset(kRate, 800, false);
    EXPECT_EQ(clock.Read(0).frames, 0);
    clock.OnCallback(0, 800, 0, false, 5.0);
    EXPECT_EQ(clock.Read(0).frames, 800);
    EXPECT_EQ(clock.Read(1e9).frames, 800);
    clock.OnCallback(800, 735, 0, false, 0.0);
    EXPECT_EQ(clock.Seconds(0), 1535.0 / kRate);
}

}  // namespace
}  // namespace engine
