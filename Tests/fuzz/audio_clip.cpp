// Sound effects as the resource store decodes them: in full, resampled to the output rate. Any
// bytes give a clip or an empty clip with one error line, within the decoder's limits.
#include <cstdlib>
#include <vector>

#include "Engine/audio/AudioClip.h"
#include "Engine/core/ReadStream.h"
#include "Tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get();
    engine::AudioClipLoadOptions options;
    options.outputRate = 48000;
    options.streamLongerThan = 1e9;  // always decoded in full
    auto clip = engine::LoadAudioClip(engine::OpenMemoryStream(std::vector<uint8_t>(data, data + size)),
                                      "fuzz", options);
    if (!clip) std::abort();
    if (clip->length() > 3 * 3600 + 1) std::abort();
    return 0;
}
