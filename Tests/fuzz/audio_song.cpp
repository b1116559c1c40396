// Songs as the game streams them: the decoder read block by block to the end, as the mixer's
// feeder does, at a rate other than the file's so that the resampler is in the way too.
#include <cstdlib>
#include <vector>

#include "Engine/audio/ClipDecoder.h"
#include "Engine/core/ReadStream.h"
#include "Tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto decoder =
        engine::ClipDecoder::Open(engine::OpenMemoryStream(std::vector<uint8_t>(data, data + size)), error);
    if (!decoder) {
        if (error.empty()) std::abort();
        return 0;
    }
    const int rate = decoder->fileRate() == 48000 ? 44100 : 48000;
    if (!decoder->SetOutputRate(rate, error)) return 0;
    std::vector<float> block(4096 * static_cast<size_t>(decoder->channels()));
    int64_t total = 0;
    while (int64_t got = decoder->Read(block.data(), 4096)) {
        total += got;
        if (static_cast<double>(total) / rate > 3 * 3600 + 1) std::abort();
    }
    decoder->Restart();
    decoder->Read(block.data(), 4096);
    return 0;
}
