#pragma once
// CPU-side RGBA pixels that the backends draw from; a backend keeps its GPU copy by `id`
// and refreshes it when `version` changes.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, straight alpha, top row first
    uint64_t id = NextId();
    uint32_t version = 0;
    bool smooth = true;  // linear filtering

    static uint64_t NextId() {
        static uint64_t next = 0;  // main thread only
        return ++next;
    }
};

}  // namespace engine
