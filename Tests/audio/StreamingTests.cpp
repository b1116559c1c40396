// Long clips stream from their file: they must sound exactly like the same file decoded in full,
// through restarts, loops, pauses and resampling, whether the virtual device's pull or the
// decoder thread feeds them.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "Engine/audio/AudioListener.h"
#include "Engine/audio/ClipStream.h"
#include "Tests/audio/AudioTestSupport.h"

namespace engine::test {
namespace {

// A tone that changes all the time, so that any frame out of place shows.
std::vector<float> Song(int64_t frames, int channels, int rate) {
    // Samples are interleaved: frame i of channel c sits at i * channels + c.
    std::vector<float> out(static_cast<size_t>(frames * channels));
    uint32_t noise = 12345;
    for (int64_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c) {
            // The noise starts from a fixed seed and wraps in 32 bits, so equal arguments give
            // equal samples on each call.
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits give a value from 0 up to 1, which becomes noise within 0.025 of
            // zero. With the 0.4 tone the peak stays under 0.43, so 16-bit formats do not clip it.
            double n = (static_cast<double>(noise >> 8) / (1 << 24) - 0.5) * 0.05;
            // The phase grows with t squared, so the pitch climbs from 200 Hz by 600 Hz a second
            // and no two stretches match. Channels start 50 Hz apart, so swapped channels show as
            // well.
            out[static_cast<size_t>(i * channels + c)] =
                static_cast<float>(0.4 * std::sin(2 * 3.14159265358979 * (200 + 300 * t + 50 * c) * t) + n);
        }
    }
    return out;
}

// Plays `clip` on a fresh world, running `script` between renders of `chunk` frames, and returns
// everything rendered.
using Script = std::function<void(int chunkIndex, AudioSource&)>;
// The script for a chunk runs before that chunk is rendered, so a call made at index i takes
// effect at frame i * chunk. Two clips given the same script and chunk size can therefore be
// compared sample by sample.
std::vector<float> Render(const std::shared_ptr<AudioClip>& clip, int chunks, int chunk,
                          const Script& script) {
    AudioWorld aw;
    aw.device.SetCapture(true);
    AudioSource* source = aw.MakeSource();
    source->clip = clip;
    for (int i = 0; i < chunks; ++i) {
        script(i, *source);
        aw.Frame(chunk);
    }
    // A clip decoded in full is not asked for its stream. For a streamed one, a single late block
    // fails here, which tells starvation apart from wrongly decoded samples.
    if (clip->streamed()) {
        EXPECT_EQ(clip->stream()->underruns(), 0);
    }
    return aw.device.captured();
}

// The sizes are compared first because the loop indexes both vectors by the length of one. A
// failed assertion leaves this helper at the first differing sample, so one slip does not print
// thousands of lines.
void ExpectSame(const std::vector<float>& streamed, const std::vector<float>& full) {
    ASSERT_EQ(streamed.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i)
        ASSERT_NEAR(streamed[i], full[i], 1e-6f) << "sample " << i;
}

// The name is also the file name, extension included, and the source of the test's name. The
// format is libsndfile's container and encoding, combined with a bitwise or.
struct StreamCase {
    const char* name;
    int rate;
    int channels;
    int format;
};

// Each test writes its file anew and loads it twice, once in full and once streamed. The full clip
// is the reference, so the tests need no stored sound and allow for lossy encodings: both sides
// decode the same bytes.
class StreamedClips : public ::testing::TestWithParam<StreamCase> {
protected:
    void SetUp() override {
        const StreamCase& c = GetParam();
        // 3.5 s: the one-second preroll, then blocks, then the end.
        path = dir / (std::string(c.name));
        ASSERT_TRUE(WriteSound(path, Song(c.rate * 7 / 2, c.channels, c.rate), c.channels, c.rate, c.format));
        // The second option is the length in seconds above which a clip streams. The same 3.5 s
        // file stays whole under a limit of 100 and streams under 0.5.
        full = LoadAudioClip(OpenFileStream(path), "full", {48000, 100.0});
        streamed = LoadAudioClip(OpenFileStream(path), "streamed", {48000, 0.5});
        ASSERT_FALSE(full->streamed());
        ASSERT_TRUE(streamed->streamed());
        // Output frames count at the mixer's 48000 Hz, while the frequency stays the file's own.
        // At 44100 Hz the file has 154350 frames, which become 168000 output frames.
        ASSERT_EQ(streamed->outputFrames(), full->outputFrames());
        EXPECT_EQ(streamed->samples(), full->samples());
        EXPECT_EQ(streamed->frequency(), c.rate);
    }
    void Compare(int chunks, int chunk, const Script& script) {
        auto a = Render(streamed, chunks, chunk, script);
        auto b = Render(full, chunks, chunk, script);
        // Two silent renders would also be equal, so the reference must first prove that it is
        // loud.
        EXPECT_GT(Rms(b), 0.1);
        ExpectSame(a, b);
    }
    TempDir dir;
    std::filesystem::path path;
    std::shared_ptr<AudioClip> full, streamed;
};

// 200 chunks make 200000 frames, past the clip's 168000, so the way it ends is compared too.
TEST_P(StreamedClips, PlayStraightThrough) {
    Compare(200, 1000, [](int i, AudioSource& s) {
        if (i == 0) s.Play();
    });
}

// The restart at 71 comes only 1000 frames after the one at 70, when the stream has barely begun
// again. That run ends at frame 71000 + 168000 = 239000, so the Play at 250 starts a voice that
// has already finished.
TEST_P(StreamedClips, RestartMidwayAndAgainAfterTheEnd) {
    Compare(300, 1000, [](int i, AudioSource& s) {
        if (i == 0 || i == 70 || i == 71 || i == 250) s.Play();
    });
}

// The clip wraps at frames 168000 and 336000. Looping is switched off at 400000, within the third
// pass, and the render stops at 420000, before that pass would end.
TEST_P(StreamedClips, LoopAcrossTheEndTwice) {
    Compare(420, 1000, [](int i, AudioSource& s) {
        if (i == 0) {
            s.loop = true;
            s.Play();
        }
        if (i == 400) s.loop = false;
    });
}

// The source is paused for 50 chunks and the listener for 30, so 180 of the 260 chunks play:
// 139860 frames, short of the clip's end. Both resumes thus happen in the middle of the sound.
TEST_P(StreamedClips, PauseAndGlobalPause) {
    Compare(260, 777, [](int i, AudioSource& s) {
        if (i == 0) s.Play();
        if (i == 40) s.Pause();
        if (i == 90) s.UnPause();
        if (i == 120) AudioListener::SetPause(true);
        if (i == 150) AudioListener::SetPause(false);
    });
}

TEST_P(StreamedClips, LongFramesDoNotStarveTheStream) {
    // Frames far longer than the blocks ahead: the virtual device feeds the stream between its callbacks.
    Compare(4, 48000, [](int i, AudioSource& s) {
        if (i == 0) s.Play();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Files, StreamedClips,
    ::testing::Values(StreamCase{"stereo48k.wav", 48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                      StreamCase{"mono44k.wav", 44100, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                      StreamCase{"stereo44k.ogg", 44100, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                      StreamCase{"stereo48k.flac", 48000, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16}),
    [](const auto& param) {
        // GoogleTest allows only letters, digits and underscores in these names, so "mono44k.wav"
        // becomes "mono44k_wav".
        std::string n = param.param.name;
        return n.substr(0, n.find('.')) + "_" + n.substr(n.find('.') + 1);
    });

TEST(Streaming, ClipsLongerThanTwentySecondsStreamAndShorterOnesDoNot) {
    TempDir dir;
    // At 8000 Hz the files stay small, and each file frame becomes six at the output rate: 168000
    // frames turn into 48000 * 21. No options are passed when loading, so the default limit is
    // what is tested.
    ASSERT_TRUE(WriteSound(dir / "long.wav", Sine(8000 * 21, 1, 8000, 100), 1, 8000,
                           SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    ASSERT_TRUE(WriteSound(dir / "short.wav", Sine(8000 * 19, 1, 8000, 100), 1, 8000,
                           SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    TestWorld tw;
    auto song = LoadAudioClip(OpenFileStream(dir / "long.wav"), "long");
    auto effect = LoadAudioClip(OpenFileStream(dir / "short.wav"), "short");
    EXPECT_TRUE(song->streamed());
    EXPECT_EQ(song->pcm(), nullptr);
    EXPECT_FLOAT_EQ(song->length(), 21.0f);
    EXPECT_EQ(song->outputFrames(), 48000 * 21);
    EXPECT_FALSE(effect->streamed());
    EXPECT_EQ(effect->outputFrames(), 48000 * 19);
}

TEST(Streaming, AStreamedClipPlaysOnOneVoiceAtATime) {
    TempDir dir;
    ASSERT_TRUE(
        WriteSound(dir / "s.wav", Song(48000 * 2, 1, 48000), 1, 48000, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    AudioWorld aw;
    auto clip = LoadAudioClip(OpenFileStream(dir / "s.wav"), "s", {48000, 0.5});
    AudioSource* first = aw.MakeSource("first");
    AudioSource* second = aw.MakeSource("second");
    first->clip = second->clip = clip;
    first->Play();
    aw.Frame(30000);
    second->Play();
    // A single frame is enough for the second voice to take the stream over. Its time is then one
    // frame, not 30001, so it began at the start of the clip instead of carrying on from the first
    // voice's place.
    aw.Frame(1);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FLOAT_EQ(second->time(), 1.0f / 48000);
}

TEST(Streaming, AFileThatEndsEarlyPlaysOutItsLengthWithOneErrorLine) {
    TempDir dir;
    ASSERT_TRUE(WriteSound(dir / "whole.flac", Song(48000 * 3, 2, 48000), 2, 48000,
                           SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    auto bytes = ReadBytes(dir / "whole.flac");
    // The header is kept and still promises 3 s, but the last 40 percent of the bytes are gone.
    bytes.resize(bytes.size() * 6 / 10);
    AudioWorld aw;
    auto clip = LoadAudioClip(OpenMemoryStream(bytes), "Music/Cut", {48000, 0.5});
    ASSERT_TRUE(clip->streamed());
    EXPECT_TRUE(aw.tw.Errors().empty());
    AudioSource* source = aw.MakeSource();
    source->clip = clip;
    source->Play();
    // The promised length is 144000 frames: after 143 chunks the voice still plays, and the next
    // chunk ends it.
    for (int i = 0; i < 143; ++i)
        aw.Frame(1000);
    EXPECT_TRUE(source->isPlaying());
    aw.Frame(1000);
    EXPECT_FALSE(source->isPlaying());
    aw.Frame(1);
    auto errors = aw.tw.Errors();
    // The missing part is many chunks long, so exactly one line means the error is not repeated
    // for each of them.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Music/Cut'"), std::string::npos) << errors[0];
}

// A stream made not to decode (a run nobody hears) reads none of its file's samples, yet keeps
// the clip's length and plays it out as silence, its position moving as with sound.
TEST(Streaming, AStreamThatDoesNotDecodePlaysItsLengthInSilence) {
    TempDir dir;
    ASSERT_TRUE(
        WriteSound(dir / "s.ogg", Song(48000 * 3, 2, 48000), 2, 48000, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    AudioClipLoadOptions quiet{48000, 0.5};
    quiet.decodeStreams = false;
    auto heard = LoadAudioClip(OpenFileStream(dir / "s.ogg"), "heard", {48000, 0.5});
    auto silent = LoadAudioClip(OpenFileStream(dir / "s.ogg"), "silent", quiet);
    ASSERT_TRUE(silent->streamed());
    EXPECT_EQ(silent->outputFrames(), heard->outputFrames());
    EXPECT_FLOAT_EQ(silent->length(), heard->length());
    // Loading alone already decodes the preroll of a normal stream, which makes the zero expected
    // of the silent one below meaningful.
    EXPECT_GT(heard->stream()->decoder().decodedFileFrames(), 0);

    AudioWorld aw;
    aw.device.SetCapture(true);
    AudioSource* source = aw.MakeSource();
    source->clip = silent;
    source->Play();
    // 140000 frames fall just short of the 144000 in the clip; the ten further chunks reach
    // 150000.
    for (int i = 0; i < 140; ++i)
        aw.Frame(1000);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 140000.0f / 48000, 1e-4f);
    for (int i = 0; i < 10; ++i)
        aw.Frame(1000);
    EXPECT_FALSE(source->isPlaying()) << "ends at its length";
    EXPECT_EQ(silent->stream()->decoder().decodedFileFrames(), 0);
    const auto& out = aw.device.captured();
    // A check over all samples passes on an empty vector, so the capture must hold something
    // first.
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(aw.tw.Errors().empty());
}

TEST(Streaming, TheDecoderThreadKeepsAStreamAheadOfARealTimeDevice) {
    TempDir dir;
    ASSERT_TRUE(
        WriteSound(dir / "s.ogg", Song(44100 * 3, 2, 44100), 2, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    auto full = LoadAudioClip(OpenFileStream(dir / "s.ogg"), "full", {48000, 100.0});
    // The reference runs in its own world, gone before the next one is made. The restart at frame
    // 80000 cuts the first pass of 144000 and leaves 80000 to render, so sound is expected right
    // to the end.
    auto expected = Render(full, 80, 2000, [](int i, AudioSource& s) {
        if (i == 0 || i == 40) s.Play();
    });

    TestWorld tw;
    AudioSystem& audio = tw->Get<AudioSystem>();
    auto owned = std::make_unique<ManualDevice>();
    // The audio system takes ownership of the device; the plain pointer is kept so that the test
    // can call it back by hand.
    ManualDevice* device = owned.get();
    ASSERT_TRUE(audio.Open(std::move(owned)));
    // With no virtual device, stepping the world renders nothing, and only the callback below
    // pulls sound.
    EXPECT_EQ(audio.virtualDevice(), nullptr);
    auto clip = LoadAudioClip(OpenFileStream(dir / "s.ogg"), "streamed", {48000, 0.5});
    ASSERT_TRUE(clip->streamed());
    AudioSource* source = tw->CreateGameObject("Music")->AddComponent<AudioSource>();
    source->clip = clip;

    std::vector<float> heard;
    std::vector<float> buffer(2000 * 2);
    for (int i = 0; i < 80; ++i) {
        if (i == 0 || i == 40) source->Play();
        tw.Step(1);
        // Caught up: every block is decoded but the one the mixer may be reading.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (clip->stream()->filledBlocks() < static_cast<size_t>(ClipStream::kBlocks - 1) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        device->Callback(buffer.data(), 2000);
        heard.insert(heard.end(), buffer.begin(), buffer.end());
    }
    EXPECT_EQ(clip->stream()->underruns(), 0);
    ExpectSame(heard, expected);
}

}  // namespace
}  // namespace engine::test
