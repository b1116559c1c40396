// The browser build's stand-ins for libsoxr and kissfft: the linear resampler (lengths, a
// sine kept in tune, the same output however the input is cut into chunks) and the real FFT
// (against a plain DFT, and back again unscaled).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "Engine/analysis/FftReal.h"
#include "Engine/platform/web/audio/LinearResampler.h"

namespace engine::web {
namespace {

// Samples are interleaved, and channel c is shifted by c radians, so channels that get swapped or
// mixed show up as wrong values.
std::vector<float> Sine(int frames, int channels, double hz, int rate) {
    std::vector<float> s(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i * channels + c)] =
                static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate + c));
    return s;
}

TEST(WebResampler, WholeBuffersHaveTheRoundedLengthAndStayInTune) {
    struct Case {
        int from, to, frames;
    };
    // The last two cases do not divide evenly: 1000 frames become 2176.87, rounded to 2177, and
    // 999 become 166.5, which llround takes away from zero to 167.
    for (const Case c : {Case{44100, 48000, 4410}, Case{48000, 44100, 4800}, Case{22050, 48000, 1000},
                         Case{48000, 8000, 999}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        const std::vector<float> in = Sine(c.frames, 2, 220.0, c.from);
        const std::vector<float> out = ResampleLinear(in, 2, c.from, c.to);
        const auto expected =
            static_cast<size_t>(std::llround(static_cast<double>(c.frames) * c.to / c.from));
        ASSERT_EQ(out.size(), expected * 2);
        // A low tone is drawn again at the new rate, channel by channel, within interpolation error.
        for (size_t i = 0; i + 2 < expected; ++i)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_NEAR(out[i * 2 + ch], std::sin(2 * std::numbers::pi * 220.0 * i / c.to + ch), 2e-3)
                    << "frame " << i;
    }
    const std::vector<float> same = Sine(100, 1, 440.0, 48000);
    // Equal rates must return the input bit for bit, hence the exact comparison.
    EXPECT_EQ(ResampleLinear(same, 1, 48000, 48000), same);
}

TEST(WebResampler, ChunksGiveTheSameOutputAsOneCall) {
    const std::vector<float> in = Sine(5000, 2, 1000.0, 44100);
    std::vector<float> whole;
    LinearResampler one;
    one.Reset(2, 44100, 48000);
    one.Process(in.data(), 5000, whole);
    one.Flush(whole);

    std::mt19937 random(7);
    std::vector<float> pieces;
    LinearResampler many;
    many.Reset(2, 44100, 48000);
    for (size_t at = 0; at < 5000;) {
        // Chunks run from 1 to 700 frames, so an output frame often falls between the last frame
        // of one chunk and the first of the next, and the resampler has to carry its position and
        // last input across calls. The minimum keeps the final chunk inside the input.
        size_t n = std::min<size_t>(5000 - at, 1 + random() % 700);
        // at and n count frames, while the pointer moves over samples, hence the factor of two for
        // stereo.
        many.Process(in.data() + at * 2, n, pieces);
        at += n;
    }
    // Flushed once, after the last chunk, just as for the single call; flushing between chunks
    // would end the stream early.
    many.Flush(pieces);
    ASSERT_EQ(pieces.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i)
        ASSERT_NEAR(pieces[i], whole[i], 1e-6) << "sample " << i;
}

}  // namespace
}  // namespace engine::web

namespace engine::analysis {
namespace {

TEST(WebFft, ForwardMatchesAPlainDftAndInverseReturnsTheSignalTimesItsSize) {
    for (int n : {2, 8, 64, 1024}) {
        SCOPED_TRACE(n);
        std::mt19937 random(static_cast<unsigned>(n));
        std::uniform_real_distribution<float> value(-1, 1);
        std::vector<float> x(static_cast<size_t>(n));
        for (float& v : x)
            v = value(random);
        // The direction is fixed when the object is built, so a round trip takes two of them.
        FftReal forward(n, false), inverse(n, true);
        // The spectrum of a real signal mirrors itself, so bins 0 to n / 2 hold all of it: five
        // bins for n = 8.
        std::vector<Complex> bins(static_cast<size_t>(n / 2 + 1));
        forward.Forward(x.data(), bins.data());
        for (int k = 0; k <= n / 2; ++k) {
            double re = 0, im = 0;
            for (int t = 0; t < n; ++t) {
                re += x[t] * std::cos(2 * std::numbers::pi * k * t / n);
                // Subtracting the sine fixes the sign convention, a negative exponent in the
                // forward transform. With the opposite sign the real parts would still match and
                // the imaginary ones would not.
                im -= x[t] * std::sin(2 * std::numbers::pi * k * t / n);
            }
            // The sums grow with n, so the tolerance does too.
            ASSERT_NEAR(bins[k].re, re, 1e-3 * n) << "bin " << k;
            ASSERT_NEAR(bins[k].im, im, 1e-3 * n) << "bin " << k;
        }
        std::vector<float> back(static_cast<size_t>(n));
        inverse.Inverse(bins.data(), back.data());
        // Neither direction divides by n: with n = 8, a sample of 0.5 comes back as 4. Callers
        // have to scale it themselves.
        for (int t = 0; t < n; ++t)
            ASSERT_NEAR(back[t], x[t] * n, 1e-3 * n) << "sample " << t;
    }
}

TEST(WebFftDeathTest, ASizeThatIsNotAPowerOfTwoIsAProgrammingError) {
    // 48 is 16 times 3. The death test builds the object in a child process, so the tests after it
    // still run.
    EXPECT_DEATH(FftReal(48, false), "");
}

}  // namespace
}  // namespace engine::analysis
