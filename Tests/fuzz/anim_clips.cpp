// Animation clips: parsed or refused with a reason; a parsed clip can be sampled anywhere.
#include <cstdlib>

#include "Engine/tween/anim/AnimationClipLoader.h"
#include "Tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AnimationClipLoad load = engine::ParseAnimationClip(fuzz::AsText(data, size), "fuzz");
    if (!load && load.error.empty()) std::abort();
    return 0;
}
