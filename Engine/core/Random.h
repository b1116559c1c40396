#pragma once
// A seedable uniform random source; results repeat exactly for a seed on every platform.
#include <cstdint>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x5EED) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive]: both ends can come out.
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();

private:
    uint64_t _s[4] = {};
};

// Game-facing calls on the current world's random source.
namespace Random {
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float Value();
void InitState(uint64_t seed);
}  // namespace Random

}  // namespace engine
