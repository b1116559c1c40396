// Pictures as the resource store decodes them, and straight into rows as a backend's upload does.
// Any bytes give a picture of exactly its size or a refusal, never a write outside the rows.
#include <cstdlib>
#include <vector>

#include "Engine/render/PngRows.h"
#include "Engine/render/TextureLoader.h"
#include "Tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get();
    const std::vector<uint8_t> bytes(data, data + size);
    int width = 0, height = 0;
    // Headers that ask for more than a few megapixels are left out: only their allocation would
    // be tested, and the fuzzer's memory limit with it.
    if (!engine::PngSize(bytes, width, height) || static_cast<size_t>(width) * height > (size_t{1} << 22))
        return 0;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (engine::DecodePicture(bytes, w, h, pixels) &&
        (w != width || h != height || pixels.size() != static_cast<size_t>(w) * h * 4))
        std::abort();
    // Rows with a guard band after each one: it must come back as it was.
    const size_t pitch = static_cast<size_t>(width) * 4 + 16;
    std::vector<uint8_t> rows(pitch * static_cast<size_t>(height), 0xA5);
    engine::DecodePngRows(bytes, width, height, rows.data(), pitch);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        for (size_t i = static_cast<size_t>(width) * 4; i < pitch; ++i)
            if (rows[y * pitch + i] != 0xA5) std::abort();
    return 0;
}
