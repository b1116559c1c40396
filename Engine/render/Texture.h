#pragma once
// CPU-side RGBA pixels that the backends draw from; a backend keeps its GPU copy by `id`
// and refreshes it when `version` changes.
//
// A picture loaded from a file may hold its pixels only while someone needs them: `redecode`
// makes them again from the file's bytes, so the pixels can be left undecoded until first drawn
// (a headless run that takes no screenshot never decodes them) and dropped once a backend has
// its own copy. Read them through Pixels(); code that changes the pixels of such a texture
// clears `redecode` (and `decodeInto`) first, since the file no longer holds what it shows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct Texture {
    int width = 0;
    int height = 0;
    // RGBA8, straight alpha, top row first; empty while undecoded or dropped (see Pixels()).
    mutable std::vector<uint8_t> pixels;
    uint64_t id = NextId();
    uint32_t version = 0;
    bool smooth = true;  // linear filtering
    // Fills `out` with width × height RGBA pixels; false when it cannot.
    std::function<bool(std::vector<uint8_t>& out)> redecode;
    // Decodes the pixels straight into `rows` (top row first, `pitch` bytes from one row to the
    // next), so that a backend can fill its own copy without a second one here; false when it
    // cannot (the rows may be half written) and Pixels() is to be used instead. Unset for most.
    std::function<bool(uint8_t* rows, size_t pitch)> decodeInto;

    // The pixels, decoded first when they are not in memory; empty when they cannot be had.
    const std::vector<uint8_t>& Pixels() const {
        if (pixels.empty() && redecode && !redecode(pixels)) pixels.clear();
        return pixels;
    }
    bool hasPixels() const { return !pixels.empty(); }
    // Whether DecodeInto can fill rows without the pixels being held here.
    bool decodesInto() const { return pixels.empty() && static_cast<bool>(decodeInto); }
    // The pixels into `rows` as decodeInto does, without keeping them; false when they could not be.
    bool DecodeInto(uint8_t* rows, size_t pitch) const { return decodesInto() && decodeInto(rows, pitch); }
    // Frees the pixels when they can be decoded again; true when they are gone.
    bool DropPixels() const {
        if (!redecode) return false;
        std::vector<uint8_t>().swap(pixels);
        return true;
    }

    static uint64_t NextId() {
        static uint64_t next = 0;  // main thread only
        return ++next;
    }
};

}  // namespace engine
