// Sound files whose headers ask for too much are refused before anything is sized from them, and
// a decoder that crawls is stopped: each with one error line that names the clip and the reason.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "Engine/audio/AudioBounds.h"
#include "Engine/audio/ClipDecoder.h"
#include "Tests/audio/AudioTestSupport.h"
#include "Tests/testkit/BadAudioFiles.h"

namespace engine::test {
namespace {

struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

class RefusedHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(RefusedHeaders, AreRefusedWithTheReasonAndNoAudio) {
    const HeaderCase& c = GetParam();
    AudioWorld aw;
    auto clip = LoadAudioClip(OpenMemoryStream(c.bytes), std::string("sounds/") + c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(clip->length(), 0.0f);
    auto errors = aw.tw.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("'sounds/") + c.name + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Headers, RefusedHeaders,
                         ::testing::Values(
                             // 1 Hz in 46 bytes: once made the resampler ask for a gigabyte.
                             HeaderCase{"wav_1hz", MadeWav(1, 1, 2), "1 Hz is outside 8000-384000 Hz"},
                             HeaderCase{"wav_47hz", MadeWav(47, 2, 4096), "47 Hz"},
                             HeaderCase{"wav_7999hz", MadeWav(7999, 1, 4096), "7999 Hz"},
                             HeaderCase{"wav_400khz", MadeWav(400000, 1, 4096), "400000 Hz"},
                             HeaderCase{"wav_64_channels", MadeWav(48000, 64, 4096), "64 channels"},
                             HeaderCase{"flac_1hz", MadeFlacHeader(1, 1, 1000), "1 Hz"},
                             // Four days at 48 kHz, claimed by a 42-byte file.
                             HeaderCase{"flac_four_days",
                                        MadeFlacHeader(48000, 2, uint64_t{48000} * 86400 * 4),
                                        "longer than 3 hours"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ClipBounds, TheLimitsThemselvesAreAccepted) {
    AudioWorld aw;
    for (uint32_t rate : {8000u, 384000u}) {
        auto clip = LoadAudioClip(OpenMemoryStream(MadeWav(rate, 8, 8 * 2 * 512)), "edge");
        EXPECT_FALSE(clip->empty()) << rate;
        EXPECT_EQ(clip->channels(), 8);
    }
    EXPECT_TRUE(aw.tw.Errors().empty());
}

TEST(ClipBounds, HeaderCheckNamesEachReason) {
    EXPECT_EQ(AudioBounds::CheckHeader(48000, 2, 48000), "");
    EXPECT_EQ(AudioBounds::CheckHeader(48000, 2, -1), "");
    EXPECT_NE(AudioBounds::CheckHeader(48000, 9, 1).find("9 channels"), std::string::npos);
    EXPECT_NE(AudioBounds::CheckHeader(48000, 0, 1).find("0 channels"), std::string::npos);
    EXPECT_EQ(AudioBounds::CheckHeader(8000, 1, 8000LL * 3 * 3600), "");
    EXPECT_NE(AudioBounds::CheckHeader(8000, 1, 8000LL * 3 * 3600 + 1).find("3 hours"), std::string::npos);
}

// A clock that a test moves: each decode step takes `step` seconds.
struct FakeClock {
    double now = 0.0;
    double step = 0.0;
    bool ticking = false;
    double Read() {
        if (ticking)
            ticking = false, now += step;
        else
            ticking = true;
        return now;
    }
};

TEST(DecodeSpeed, AllowsAFixedStartAndThenFiftyTimesRealTime) {
    double now = 0.0;
    DecodeSpeedGuard guard(1000, [&] { return now; });
    // 2 s of grace: a step that takes them all passes, whatever it decoded.
    guard.Begin();
    now += 2.0;
    EXPECT_TRUE(guard.End(0));
    // Then each second of decoding must bring 50 seconds of audio.
    guard.Begin();
    now += 1.0;
    EXPECT_TRUE(guard.End(50 * 1000));
    guard.Begin();
    now += 1.0;
    EXPECT_FALSE(guard.End(49 * 1000));
}

TEST(DecodeSpeed, AStreamOnASlowDeviceMayAskALowerSpeedAndSaysWhichInItsReason) {
    double now = 0.0;
    DecodeSpeedGuard guard(
        1000, [&] { return now; }, 4.0);
    guard.Begin();
    now += 2.0;  // the same grace
    EXPECT_TRUE(guard.End(0));
    // Each second of decoding must bring 4 seconds of audio, not 50.
    guard.Begin();
    now += 1.0;
    EXPECT_TRUE(guard.End(4 * 1000));
    guard.Begin();
    now += 1.0;
    EXPECT_FALSE(guard.End(3900));
    EXPECT_EQ(DecodeSpeedGuard::TooSlow(4.0), "it decodes slower than 4 times real time");
    EXPECT_EQ(DecodeSpeedGuard::TooSlow(), "it decodes slower than 50 times real time");
}

TEST(DecodeSpeed, TimeBetweenStepsDoesNotCount) {
    double now = 0.0;
    DecodeSpeedGuard guard(48000, [&] { return now; });
    for (int i = 0; i < 100; ++i) {
        now += 10.0;  // a stream waits while it plays
        guard.Begin();
        now += 0.001;
        EXPECT_TRUE(guard.End(4096)) << i;
    }
}

TEST(DecodeSpeed, ASlowDecoderIsStoppedWithTheReason) {
    TempDir dir;
    ASSERT_TRUE(WriteSound(dir / "s.wav", Sine(48000 * 4, 1, 48000, 440), 1, 48000,
                           SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    std::string error;
    auto decoder = ClipDecoder::Open(OpenFileStream(dir / "s.wav"), error);
    ASSERT_NE(decoder, nullptr) << error;
    FakeClock clock{0.0, 0.5};  // half a second per 2,048 frames: about 0.09 times real time
    decoder->SetSpeedClock([&] { return clock.Read(); });
    ASSERT_TRUE(decoder->Restart());
    std::vector<float> out(48000 * 4);
    const int64_t got = decoder->Read(out.data(), 48000 * 4);
    EXPECT_LT(got, 48000 * 4);
    EXPECT_TRUE(decoder->failed());
    EXPECT_NE(decoder->lastError().find("slower than 50 times real time"), std::string::npos);

    // The same file on an honest clock decodes whole.
    decoder->SetSpeedClock({});
    ASSERT_TRUE(decoder->Restart());
    EXPECT_EQ(decoder->Read(out.data(), 48000 * 4), 48000 * 4);
    EXPECT_FALSE(decoder->failed());
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(ClipOpenFailure, ADamagedMp3SaysSoInsteadOfBlamingAPipe) {
    AudioWorld aw;
    std::vector<uint8_t> bytes = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 16};
    for (int i = 0; i < 3000; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 37 + 11));
    auto clip = LoadAudioClip(OpenMemoryStream(bytes), "sounds/bad");
    EXPECT_TRUE(clip->empty());
    auto errors = aw.tw.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a valid MP3 file"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("pipe"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine::test
