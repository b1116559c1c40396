// The browser build's sound file reader: WAV in its integer and float forms, damaged or
// lying headers, and the game's own Ogg Vorbis clips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/platform/web/audio/SoundFile.h"

namespace engine::web {
namespace {

// Low byte first, the order RIFF files use whatever the host's own byte order; Put32 keeps to it
// by writing the low half first.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(tag[i]));
}

// A WAV file around `data` (already encoded), with the format's header fields.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                         uint32_t claimedDataSize = 0, bool extensible = false) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // readers do not trust it; neither do we
    PutTag(b, "WAVE");
    PutTag(b, "LIST");  // a chunk to skip before the format
    Put32(b, 3);
    // A reader that skipped only the stated 3 bytes would land on the padding zero and miss the
    // "fmt " tag.
    b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size: padded to even
    PutTag(b, "fmt ");
    // The longer form adds a 2-byte extension size and the 22 bytes it announces: 2 for valid
    // bits, 4 for the channel mask and 16 for the sub-format.
    Put32(b, extensible ? 40 : 16);
    // The tag 0xFFFE tells a reader to take the real format from the sub-format written further
    // down.
    Put16(b, extensible ? 0xFFFE : static_cast<uint32_t>(format));
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<uint32_t>(channels * bits / 8));
    Put16(b, static_cast<uint32_t>(bits));
    if (extensible) {
        Put16(b, 22);
        Put16(b, static_cast<uint32_t>(bits));
        Put32(b, 3);
        Put16(b, static_cast<uint32_t>(format));  // the sub-format's first two bytes
        b.insert(b.end(), 14, 0);
    }
    PutTag(b, "data");
    // Zero means the true size, so this helper cannot make a file with data that claims to have
    // none.
    Put32(b, claimedDataSize ? claimedDataSize : static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Read counts frames, not samples, so its result is multiplied by the channel count before
// copying. Zero marks the end; a negative result is reported as a failure and also leaves the
// loop, so a broken reader cannot spin here.
std::vector<float> ReadAllFrames(SoundFile& f) {
    std::vector<float> out;
    std::vector<float> chunk(static_cast<size_t>(64 * f.channels()));
    for (;;) {
        int64_t got = f.Read(chunk.data(), 64);
        EXPECT_GE(got, 0);
        if (got <= 0) break;
        out.insert(out.end(), chunk.begin(), chunk.begin() + got * f.channels());
    }
    return out;
}

struct WavCase {
    const char* name;
    int format, bits;
    std::vector<uint8_t> encoded;  // two stereo frames: 0.5, -0.5 | -1, ~0
    bool extensible = false;
};

TEST(WebSoundFile, ReadsEachWavSampleFormat) {
    std::vector<uint8_t> f32;
    for (float v : {0.5f, -0.5f, -1.0f, 0.0f}) {
        uint32_t bits;
        // Copying the bytes gets at the float's bit pattern without an invalid pointer cast, and
        // Put32 then writes it in file order.
        std::memcpy(&bits, &v, 4);
        Put32(f32, bits);
    }
    // 8-bit samples are unsigned around 128, so 192 is 64 / 128 = 0.5 and 0 is -1. The wider
    // integers are signed, low byte first: 00 40 is 16384, and 16384 / 32768 is 0.5.
    const std::vector<WavCase> cases = {
        {"8-bit", 1, 8, {192, 64, 0, 128}},
        {"16-bit", 1, 16, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x80, 0x00, 0x00}},
        {"24-bit", 1, 24, {0, 0, 0x40, 0, 0, 0xC0, 0, 0, 0x80, 0, 0, 0}},
        {"32-bit", 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0, 0, 0, 0, 0x80, 0, 0, 0, 0}},
        {"float", 3, 32, f32},
        {"extensible 16-bit", 1, 16, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x80, 0x00, 0x00}, true},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto f = SoundFile::Open(Wav(c.format, 2, 44100, c.bits, c.encoded, 0, c.extensible), error);
        ASSERT_TRUE(f) << error;
        EXPECT_EQ(f->sampleRate(), 44100);
        EXPECT_EQ(f->channels(), 2);
        EXPECT_EQ(f->frames(), 2);
        const std::vector<float> s = ReadAllFrames(*f);
        ASSERT_EQ(s.size(), 4u);
        EXPECT_NEAR(s[0], 0.5f, 1e-6f);
        EXPECT_NEAR(s[1], -0.5f, 1e-6f);
        EXPECT_NEAR(s[2], -1.0f, 1e-6f);
        EXPECT_NEAR(s[3], 0.0f, 1e-6f);
        ASSERT_TRUE(f->Rewind());
        EXPECT_EQ(ReadAllFrames(*f), s) << "the same frames again from the start";
    }
}

TEST(WebSoundFile, ADataChunkThatClaimsMoreThanTheFileHoldsEndsAtTheFile) {
    // A stereo 16-bit frame takes four bytes, so six bytes hold one whole frame and the two left
    // over must be dropped.
    const std::vector<uint8_t> data = {0x00, 0x40, 0x00, 0xC0, 0x00, 0x80};  // one and a half frames
    // The second claim is so near 2^32 that adding the chunk's offset in 32 bits would wrap round
    // to a small number and slip past a bounds check.
    for (uint32_t claimed : {100u, 0xFFFFFFF0u}) {
        std::string error;
        auto f = SoundFile::Open(Wav(1, 2, 8000, 16, data, claimed), error);
        ASSERT_TRUE(f) << error;
        EXPECT_EQ(f->frames(), 1) << "claimed " << claimed;
        EXPECT_EQ(ReadAllFrames(*f).size(), 2u);
    }
}

TEST(WebSoundFile, RefusesWhatItCannotRead) {
    struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> noData = Wav(1, 1, 8000, 16, {});
    // With no samples, the last eight bytes are just the tag and the size.
    noData.erase(noData.end() - 8, noData.end());  // the data chunk's header gone
    const std::vector<Bad> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"12-bit samples", Wav(1, 1, 8000, 12, {0, 0})},
        {"A-law", Wav(6, 1, 8000, 8, {0, 0})},
        {"no channels", Wav(1, 0, 8000, 16, {0, 0})},
        {"no data chunk", noData},
        {"an Ogg page that is not Vorbis", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}},
    };
    for (const Bad& c : cases) {
        std::string error;
        // A refusal has two parts: no object comes back, and the error text says something.
        EXPECT_FALSE(SoundFile::Open(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(WebSoundFile, DecodesTheGamesVorbisClips) {
    std::ifstream in(std::string(TAMSINE_ASSETS_DIR) + "/Resources/Audio/Hit.ogg", std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto f = SoundFile::Open(bytes, error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->sampleRate(), 48000);
    EXPECT_EQ(f->channels(), 2);
    const std::vector<float> s = ReadAllFrames(*f);
    // Halved because the clip is stereo and the vector holds single samples.
    EXPECT_EQ(static_cast<int64_t>(s.size()) / 2, f->frames()) << "every announced frame, no more";
    double energy = 0;
    for (float v : s) {
        // The bound is above 1 because lossy decoding can overshoot full scale a little.
        EXPECT_LE(std::abs(v), 1.5f);
        energy += static_cast<double>(v) * v;
    }
    EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.01) << "a hit sound, not silence";
    ASSERT_TRUE(f->Rewind());
    // The exact match means Rewind must also reset the decoder's state, not just its place in the
    // file.
    EXPECT_EQ(ReadAllFrames(*f), s);
}

}  // namespace
}  // namespace engine::web
