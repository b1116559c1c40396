#pragma once
// Sound files made byte by byte, so that a test can say whatever a header may claim: a rate of
// 1 Hz, 64 channels, a length of days. libsndfile would refuse to write most of these.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

inline void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 16-bit PCM WAV whose header claims `rate` and `channels`, followed by `dataBytes` bytes of
// a quiet square wave (a 46-byte file with dataBytes = 2).
inline std::vector<uint8_t> MadeWav(uint32_t rate, uint16_t channels, uint32_t dataBytes) {
    std::vector<uint8_t> out;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    PutLe(out, 36u + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, static_cast<uint64_t>(rate) * channels * 2u, 4);
    PutLe(out, static_cast<uint64_t>(channels) * 2u, 2);
    PutLe(out, 16, 2);
    tag("data");
    PutLe(out, dataBytes, 4);
    for (uint32_t i = 0; i < dataBytes; ++i)
        out.push_back(static_cast<uint8_t>((i / 64) % 2 ? 0x10 : 0xF0));
    return out;
}

// A FLAC file with only its stream description: `rate` (20 bits), `channels` (1-8) and a total
// length of `totalFrames` (36 bits) at 16 bits a sample, and no audio frames at all.
inline std::vector<uint8_t> MadeFlacHeader(uint32_t rate, int channels, uint64_t totalFrames) {
    std::vector<uint8_t> out;
    for (int b :
         {0x66, 0x4C, 0x61, 0x43, 0x80, 0, 0, 34})  // "fLaC", then the last block: STREAMINFO, 34 bytes
        out.push_back(static_cast<uint8_t>(b));
    auto be = [&](uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    be(4096, 2);  // smallest block
    be(4096, 2);  // largest block
    be(0, 3);     // frame sizes unknown
    be(0, 3);
    // 20 bits rate, 3 bits channels - 1, 5 bits bits-per-sample - 1, 36 bits total frames.
    const uint64_t packed = (static_cast<uint64_t>(rate & 0xFFFFF) << 44) |
                            (static_cast<uint64_t>((channels - 1) & 7) << 41) | (uint64_t{15} << 36) |
                            (totalFrames & 0xFFFFFFFFFull);
    be(packed, 8);
    for (int i = 0; i < 16; ++i)  // no checksum
        out.push_back(0);
    return out;
}

}  // namespace engine::test
