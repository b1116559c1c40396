#include <gtest/gtest.h>

#include "Engine/audio/UnderrunCounter.h"

namespace engine {
namespace {

// Callbacks of 128 frames at 48 kHz (2.667 ms), with `jitter` seconds of scheduling noise
// (alternating), and one stall of `stall` seconds before callback `stallAt`.
int64_t Callbacks(double jitter, int stallAt = -1, double stall = 0, double rateError = 0) {
    UnderrunCounter counter(48000);
    const double period = 128.0 / 48000.0 * (1 + rateError);
    double delay = 0;
    for (int i = 0; i < 4000; ++i) {
        if (i == stallAt) delay += stall;
        const double noise = (i % 2 ? jitter : -jitter);
        counter.OnCallback(1.0 + i * period + delay + noise, 128);
    }
    return counter.underruns();
}

TEST(UnderrunCounter, StallsCountButJitterAndDriftDoNot) {
    EXPECT_EQ(Callbacks(0), 0);
    EXPECT_EQ(Callbacks(0.0012), 0) << "scheduler jitter under half a buffer";
    EXPECT_EQ(Callbacks(0, -1, 0, 200e-6), 0) << "a device clock 200 ppm slow";
    EXPECT_EQ(Callbacks(0, 1000, 0.010), 1) << "one 10 ms stall starves the device once";
    EXPECT_EQ(Callbacks(0.0005, 1000, 0.002), 0) << "a delay within one buffer is absorbed by the queue";
    // After a stall the position moves on: the callbacks that follow are on time again.
    UnderrunCounter c(48000);
    double t = 0;
    for (int i = 0; i < 10; ++i, t += 0.01)
        c.OnCallback(t, 480);
    t += 0.05;
    EXPECT_TRUE(c.OnCallback(t, 480));
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(c.OnCallback(t += 0.01, 480));
    EXPECT_EQ(c.underruns(), 1);
}

}  // namespace
}  // namespace engine
