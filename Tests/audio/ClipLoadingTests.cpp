// Decoding clips from streams: every format we ship, broken files, resampling to the output rate.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "Engine/audio/PcmBuffer.h"
#include "Tests/audio/AudioTestSupport.h"

namespace engine::test {
namespace {

constexpr int kRate = 48000;
// The expected numbers below follow from this: 24000 / 48000 gives a length of 0.5 s, and a 440 Hz
// tone makes 220 cycles in it.
constexpr int64_t kFrames = 24000;  // half a second

// `lossless` chooses the comparison: sample by sample when true, by level and pitch when false.
struct FormatCase {
    const char* file;
    int format;
    bool lossless;
};

class ClipFormats : public ::testing::TestWithParam<FormatCase> {};

// Encodes a stereo tone, loads it back and compares. Frame count and length must match exactly
// even for the lossy formats, so padding added by an encoder may not show up in the clip.
TEST_P(ClipFormats, DecodeToTheSameSound) {
    const FormatCase& c = GetParam();
    TempDir dir;
    TestWorld tw;
    auto original = Sine(kFrames, 2, kRate, 440);
    ASSERT_TRUE(WriteSound(dir / c.file, original, 2, kRate, c.format));

    auto clip = LoadAudioClip(OpenFileStream(dir / c.file), c.file);

    // Stops here on an empty clip, because the PCM is dereferenced further down.
    ASSERT_FALSE(clip->empty());
    EXPECT_TRUE(tw.Errors().empty());
    EXPECT_EQ(clip->name, c.file);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), kRate);
    EXPECT_EQ(clip->samples(), kFrames);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(clip->streamed());
    const std::vector<float>& pcm = clip->pcm()->samples;
    ASSERT_EQ(pcm.size(), original.size());
    if (c.lossless) {
        // The tolerance is a little more than one 16-bit step (1/32768), which leaves room for
        // rounding in the PCM_16 formats.
        for (size_t i = 0; i < pcm.size(); ++i)
            ASSERT_NEAR(pcm[i], original[i], 1.0 / 32000) << "sample " << i;
    } else {
        // Lossy: the same tone at the same level in each channel.
        EXPECT_NEAR(Rms(pcm), Rms(original), 0.05 * Rms(original));
        // A sine changes sign twice a cycle, so 220 cycles give about 440 crossings. Channel 1 has
        // half the amplitude of channel 0 but the same count.
        EXPECT_NEAR(ZeroCrossings(pcm, 2, 0), 440, 8);
        EXPECT_NEAR(ZeroCrossings(pcm, 2, 1), 440, 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipFormats,
                         ::testing::Values(FormatCase{"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
                                           FormatCase{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, true},
                                           FormatCase{"sound.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
                                           FormatCase{"sound.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},
                                           FormatCase{"sound.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, false},
                                           FormatCase{"sound.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
                                                      false}),
                         [](const auto& param) {
                             std::string n = param.param.file;
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "pcm16.wav" becomes "pcm16_wav".
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

// ---------------------------------------------------------------- broken files

enum class Damage { Missing, Empty, Garbage, HeaderOnly, HalfWav, HalfFlac, HalfOgg, HalfMp3 };

// `errorLines` is the exact number of log lines expected from loading; a case that leaves it out
// expects one.
struct BrokenCase {
    const char* name;
    Damage damage;
    bool keepsSomeAudio;  // the part before the damage still plays
    int errorLines = 1;
};

class BrokenClips : public ::testing::TestWithParam<BrokenCase> {};

// Builds the damaged file, loads it, checks the log and the clip, then plays the clip to show that
// the mixer copes with whatever was kept.
TEST_P(BrokenClips, FailWithOneErrorLineAndNoCrash) {
    const BrokenCase& c = GetParam();
    TempDir dir;
    AudioWorld aw;
    auto sound = Sine(kFrames, 1, kRate, 300);
    auto path = dir / "broken";
    // Encodes into "whole", a different file from `path`, so the intact sound never stands where
    // the damaged one is expected.
    auto encode = [&](int format) {
        EXPECT_TRUE(WriteSound(dir / "whole", sound, 1, kRate, format));
        return ReadBytes(dir / "whole");
    };
    std::vector<uint8_t> bytes;
    switch (c.damage) {
        case Damage::Missing:
            // Nothing is written, so the loader is given a path that does not exist.
            break;
        case Damage::Empty:
            WriteBytes(path, {});
            break;
        case Damage::Garbage:
            // A formula instead of random numbers gives the same bytes on each run: the first two
            // are 1 and 223.
            for (int i = 0; i < 4096; ++i)
                bytes.push_back(static_cast<uint8_t>((i * 7919 + 13) >> 3));
            WriteBytes(path, bytes);
            break;
        case Damage::HeaderOnly:
            bytes = encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16);
            // Twenty bytes hold the RIFF/WAVE header and the 8-byte head of the next chunk, but
            // none of the format fields.
            bytes.resize(20);
            WriteBytes(path, bytes);
            break;
        case Damage::HalfWav:
        case Damage::HalfFlac:
        case Damage::HalfOgg:
        case Damage::HalfMp3: {
            int format = c.damage == Damage::HalfWav    ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                         : c.damage == Damage::HalfFlac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                         : c.damage == Damage::HalfOgg  ? SF_FORMAT_OGG | SF_FORMAT_VORBIS
                                                        : SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
            bytes = encode(format);
            // The cut is at half the bytes, which need not be half the frames in a compressed
            // format; hence the loose range checked for the kept audio.
            bytes.resize(bytes.size() / 2);
            WriteBytes(path, bytes);
            break;
        }
    }

    auto clip = LoadAudioClip(OpenFileStream(path), std::string("sounds/") + c.name);

    ASSERT_NE(clip, nullptr);
    // Collected before anything plays, so the damage has to be reported by the load itself.
    auto errors = aw.tw.Errors();
    ASSERT_EQ(errors.size(), static_cast<size_t>(c.errorLines));
    for (auto& e : errors)
        EXPECT_NE(e.find(std::string("'sounds/") + c.name + "'"), std::string::npos) << e;
    if (c.keepsSomeAudio) {
        EXPECT_GT(clip->samples(), 0);
        EXPECT_LT(clip->samples(), kFrames);
        // The file is already at the 48000 Hz output rate, so no resampling changes the frame
        // count.
        EXPECT_EQ(clip->outputFrames(), clip->samples());
    } else {
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->length(), 0.0f);
        EXPECT_EQ(clip->samples(), 0);
    }
    // Whatever is left plays out and ends; a silent clip does not play at all.
    AudioSource* source = aw.MakeSource();
    source->clip = clip;
    source->Play();
    EXPECT_EQ(source->isPlaying(), c.keepsSomeAudio);
    // At most kFrames - 1 frames were kept, so rendering kFrames is enough to reach the end.
    aw.Frame(kFrames);
    EXPECT_FALSE(source->isPlaying());
}

// The halved FLAC and MP3 keep their start and report the cut, while the halved Ogg is refused
// whole and stays silent.
INSTANTIATE_TEST_SUITE_P(Damages, BrokenClips,
                         ::testing::Values(BrokenCase{"missing", Damage::Missing, false},
                                           BrokenCase{"empty", Damage::Empty, false},
                                           BrokenCase{"garbage", Damage::Garbage, false},
                                           BrokenCase{"header_only", Damage::HeaderOnly, false},
                                           // A cut WAV is a shorter WAV to the decoder: no error to report.
                                           BrokenCase{"half_wav", Damage::HalfWav, true, 0},
                                           BrokenCase{"half_flac", Damage::HalfFlac, true},
                                           BrokenCase{"half_ogg", Damage::HalfOgg, false},
                                           BrokenCase{"half_mp3", Damage::HalfMp3, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ClipLoading, EmptyClipWithoutAWorldLogsToStderrAndDoesNotCrash) {
    // A precondition: with a current world the message would not take the path this test is about.
    ASSERT_EQ(World::Current(), nullptr);
    auto clip = LoadAudioClip(nullptr, "nowhere");
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(clip->name, "nowhere");
}

// ---------------------------------------------------------------- resampling

TEST(ClipResampling, A44kClipOnA48kOutputLastsItsLength) {
    TempDir dir;
    AudioWorld aw;
    ASSERT_EQ(aw.audio.sampleRate(), 48000);
    ASSERT_TRUE(
        WriteSound(dir / "tone.wav", Sine(44100, 1, 44100, 441), 1, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16));

    auto clip = LoadAudioClip(OpenFileStream(dir / "tone.wav"), "tone");

    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // frequency() and samples() describe the source, outputRate() and outputFrames() the converted
    // sound: 44100 frames at 44100 Hz become 48000 at 48000 Hz.
    EXPECT_EQ(clip->outputRate(), 48000);
    EXPECT_EQ(clip->outputFrames(), 48000);

    AudioSource* source = aw.MakeSource();
    source->clip = clip;
    source->Play();
    // One frame short of the end, so the single frame rendered next must finish the clip. `auto`
    // copies the samples, which are measured only after that second render.
    auto played = aw.Frame(47999);
    EXPECT_TRUE(source->isPlaying());
    aw.Frame(1);
    EXPECT_FALSE(source->isPlaying());
    // Same pitch: 441 Hz is 882 crossings a second, at any rate.
    EXPECT_NEAR(ZeroCrossings(played, 2), 882, 2);
    // A sine of peak 0.5 has an RMS of 0.5 / sqrt(2), about 0.354, so the mono clip must reach the
    // stereo output without a change of level.
    EXPECT_NEAR(Rms(played), 0.5 / std::sqrt(2.0), 0.01);
}

TEST(ClipResampling, ClipLoadedForAnotherRateIsConvertedWhenPlayed) {
    AudioWorld aw;
    // Source and output rate are both given as 22050, so nothing is converted until Play meets the
    // 48000 Hz output.
    auto clip = AudioClip::Create("made", Sine(22050, 2, 22050, 100), 2, 22050, 22050);
    ASSERT_EQ(clip->outputFrames(), 22050);

    AudioSource* source = aw.MakeSource();
    source->clip = clip;
    source->Play();
    EXPECT_EQ(clip->outputRate(), 48000);
    EXPECT_EQ(clip->outputFrames(), 48000);
    // Conversion replaces the output frames but leaves the source's own count alone.
    EXPECT_EQ(clip->samples(), 22050);
    auto played = aw.Frame(48000);
    EXPECT_FALSE(source->isPlaying());
    // One second of 100 Hz gives about 200 crossings; a clip played without conversion would sound
    // higher and give more.
    EXPECT_NEAR(ZeroCrossings(played, 2, 0), 200, 2);
}

TEST(ClipLoading, MoreThanTwoChannelsKeepTheFirstTwo) {
    TempDir dir;
    std::vector<float> quad;
    // Each channel holds its own constant, so a sample's value tells which channel it came from.
    for (int i = 0; i < 1000; ++i)
        for (float v : {0.1f, 0.2f, 0.3f, 0.4f})
            quad.push_back(v);
    ASSERT_TRUE(WriteSound(dir / "quad.wav", quad, 4, 48000, SF_FORMAT_WAV | SF_FORMAT_FLOAT));

    auto clip = LoadAudioClip(OpenFileStream(dir / "quad.wav"), "quad", {48000, 20.0});

    // channels() still reports the file's four, while the PCM holds the two that were kept.
    EXPECT_EQ(clip->channels(), 4);
    ASSERT_EQ(clip->pcm()->channels, 2);
    ASSERT_EQ(clip->pcm()->frames(), 1000);
    EXPECT_FLOAT_EQ(clip->pcm()->samples[0], 0.1f);
    // Samples are interleaved, so index 1 is channel 1 of frame 0.
    EXPECT_FLOAT_EQ(clip->pcm()->samples[1], 0.2f);
}

TEST(ClipLoading, ReadsFromAMemoryStreamLikeFromAFile) {
    TempDir dir;
    ASSERT_TRUE(
        WriteSound(dir / "s.flac", Sine(4800, 1, 48000, 1000), 1, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    auto fromFile = LoadAudioClip(OpenFileStream(dir / "s.flac"), "file", {48000, 20.0});
    auto fromMemory = LoadAudioClip(OpenMemoryStream(ReadBytes(dir / "s.flac")), "memory", {48000, 20.0});
    ASSERT_FALSE(fromFile->empty());
    // Compared without tolerance: the same bytes must decode to identical samples from either
    // stream.
    EXPECT_EQ(fromFile->pcm()->samples, fromMemory->pcm()->samples);
}

}  // namespace
}  // namespace engine::test
