#pragma once
// A small beat table kept beside the level; no component reads it.
#include <cstdint>
#include <map>

namespace game {

class BeatNotice {
public:
    // The single entry 4 -> 4, filled on first use.
    static const std::map<int32_t, int32_t>& beats() {
        static const std::map<int32_t, int32_t> table{{4, 4}};
        return table;
    }

    BeatNotice() = delete;
};

}  // namespace game
