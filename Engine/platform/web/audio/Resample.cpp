// Resampling of samples in memory, in the browser build.
#include "Engine/audio/Resample.h"

#include "Engine/platform/web/audio/LinearResampler.h"

namespace engine {

std::vector<float> ResampleInterleaved(const std::vector<float>& in, int channels, int fromRate, int toRate) {
    return web::ResampleLinear(in, channels, fromRate, toRate);
}

}  // namespace engine
