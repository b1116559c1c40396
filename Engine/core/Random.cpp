/*
 * Produces repeatable random numbers from four 64-bit state words. Seed fills them through
 * SplitMix, NextU64 advances them, and the ranged calls draw from NextU64, so the order and number
 * of calls decide what comes next. The functions in Random forward to the current world's source,
 * or to a process-wide fallback when there is no world.
 */
#include "Engine/core/Random.h"

#include "Engine/core/World.h"

namespace engine {

namespace {
// Advances x through the reference, so successive calls spread one seed over different state
// words.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    // k must be 1 to 63, since a shift by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    for (auto& s : _s)
        s = SplitMix(seed);
}

// xoshiro256** step.
uint64_t RandomSource::NextU64() {
    uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits first, because the span from INT_MIN to INT_MAX overflows an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the distribution exactly uniform.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span, so each remainder is equally likely below it. For span 10 only
    // the top six of the 2^64 values are redrawn.
    uint64_t r;
    do
        r = NextU64();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float RandomSource::Value() {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

namespace {
RandomSource& Current() {
    // Keeps its own sequence between calls, apart from that of any world.
    static RandomSource fallback;
    World* w = World::Current();
    return w ? w->random() : fallback;
}
}  // namespace

namespace Random {
int Range(int minInclusive, int maxExclusive) {
    return Current().Range(minInclusive, maxExclusive);
}
float Range(float minInclusive, float maxInclusive) {
    return Current().Range(minInclusive, maxInclusive);
}
float Value() {
    return Current().Value();
}
void InitState(uint64_t seed) {
    Current().Seed(seed);
}
}  // namespace Random

}  // namespace engine
