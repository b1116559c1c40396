// Clips that decode when first played, and clips that a silent virtual device never decodes.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "Tests/audio/AudioTestSupport.h"

namespace engine::test {
namespace {

constexpr int kFileRate = 44100;  // not the output's, so the deferred decode resamples too
// A quarter of a second: 11025 frames at 44100 Hz become 12000 at 48000 Hz.
constexpr int64_t kFileFrames = 11025;

std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, bool deferred) {
    AudioClipLoadOptions options;
    options.decodeWhenFirstPlayed = deferred;
    return LoadAudioClip(OpenFileStream(path), "sounds/tone", options);
}

// Plays the clip from a new source and renders until it ends: the sound and the frames it took.
struct Played {
    std::vector<float> sound;
    int64_t framesUntilEnd = 0;
};
// The count moves in blocks of 256, so it is the end rounded up: 12000 output frames take 47
// blocks, or 12032.
Played PlayOut(AudioWorld& aw, const std::shared_ptr<AudioClip>& clip) {
    AudioSource* source = aw.MakeSource();
    source->clip = clip;
    source->Play();
    Played p;
    constexpr int64_t kBlock = 256;
    // The ten-second limit keeps a clip that never ends from hanging the test.
    while (source->isPlaying() && p.framesUntilEnd < 10 * 48000) {
        const std::vector<float>& out = aw.Frame(kBlock);
        p.sound.insert(p.sound.end(), out.begin(), out.end());
        p.framesUntilEnd += kBlock;
    }
    return p;
}

class DecodeOnFirstPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSound(path, Sine(kFileFrames, 2, kFileRate, 440), 2, kFileRate,
                               SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    }
    // `dir` must be declared before `path`, whose initializer uses it.
    TempDir dir;
    std::filesystem::path path = dir / "tone.ogg";
};

TEST_F(DecodeOnFirstPlay, KnowsItsLengthAtOnceAndSoundsLikeAClipDecodedWhenLoaded) {
    AudioWorld aw;
    auto eager = Load(path, false);
    auto deferred = Load(path, true);
    EXPECT_TRUE(eager->decoded());
    EXPECT_FALSE(deferred->decoded());
    // The deferred clip has to give these figures while still undecoded, so they cannot come from
    // counting decoded samples.
    EXPECT_EQ(deferred->length(), eager->length());
    EXPECT_EQ(deferred->outputFrames(), eager->outputFrames());
    EXPECT_FALSE(deferred->empty());

    // The first playback has ended before the second starts, so the two sounds do not mix in the
    // shared world.
    const Played a = PlayOut(aw, eager);
    const Played b = PlayOut(aw, deferred);
    EXPECT_TRUE(deferred->decoded());
    EXPECT_EQ(b.framesUntilEnd, a.framesUntilEnd);
    EXPECT_EQ(b.sound, a.sound);
    // Two silent results would also be equal, so this makes sure there was sound to compare.
    EXPECT_GT(Rms(b.sound), 0.1);
}

TEST_F(DecodeOnFirstPlay, ADamagedFileReportsWhenPlayedAndPlaysWhatIsLeft) {
    // FLAC announces its length in its header, so the cut only shows when decoding.
    path = dir / "tone.flac";
    ASSERT_TRUE(WriteSound(path, Sine(kFileFrames, 2, kFileRate, 440), 2, kFileRate,
                           SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    auto bytes = ReadBytes(path);
    // Two thirds keeps the header and the first part of the audio.
    bytes.resize(bytes.size() * 2 / 3);
    WriteBytes(path, bytes);
    AudioWorld aw;
    auto clip = Load(path, true);
    EXPECT_TRUE(aw.tw.Errors().empty()) << "the header was fine";
    const Played p = PlayOut(aw, clip);
    // Asserted, not just expected, because the next check indexes the first error.
    ASSERT_EQ(aw.tw.Errors().size(), 1u);
    EXPECT_NE(aw.tw.Errors()[0].find("'sounds/tone'"), std::string::npos) << aw.tw.Errors()[0];
    EXPECT_GT(Rms(p.sound), 0.1);
    // The bound is the whole clip, 48000 * 11025 / 44100 = 12000 frames. Block rounding would
    // carry a full clip to 12032, past it.
    EXPECT_LT(p.framesUntilEnd, 48000 * kFileFrames / kFileRate) << "what is left plays, and ends";
}

TEST_F(DecodeOnFirstPlay, ASilentVirtualDeviceNeverDecodesButKeepsTheClipsTiming) {
    AudioWorld loud;
    const Played heard = PlayOut(loud, Load(path, true));

    AudioWorld silent;
    // Set before the clip is loaded or played, so no decode can happen ahead of it.
    silent.audio.decodeVirtualClips = false;
    auto clip = Load(path, true);
    const Played unheard = PlayOut(silent, clip);
    EXPECT_FALSE(clip->decoded());
    // Equal to within one 256-frame block, the step in which PlayOut counts.
    EXPECT_EQ(unheard.framesUntilEnd, heard.framesUntilEnd) << "ends when the heard one ends";
    EXPECT_EQ(Rms(unheard.sound), 0.0);
}

}  // namespace
}  // namespace engine::test
