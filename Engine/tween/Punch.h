#pragma once
// The shape of a punch: a push from rest towards rest + punch and back, swinging from side to
// side with falling strength, as a pure function of progress.
//
// Keyframes. A punch of duration d and vibrato v has n = max(2, whole part of v × d) keyframes;
// keyframe k of n (1-based) lasts the share k / (1 + 2 + … + n) of the duration, so the first
// push is the quickest and the last settle the slowest. Keyframe k ends at
//     strength (n - k) / (n - 1) on the punch side       for odd k < n,
//     strength (n - k) / (n - 1) × elasticity opposite    for even k < n,
//     rest                                                for k = n.
// Elasticity (clamped to 0..1) is thus how far the swings past rest go: 1 swings as far to the
// other side as the fading strength allows, 0 only falls back to rest between pushes.
// Between two keyframes the value moves along a sine in-out, so it comes to a stop at every
// turning point, as a struck spring does.
//
// Example: 0.1 s, vibrato 10 → 2 keyframes: rest → +punch by 1/3 of the time, back to rest at
// the end.

namespace engine {

struct PunchShape {
    int keyframes = 2;
    float elasticity = 1;

    static PunchShape For(float duration, int vibrato, float elasticity);
    // The offset at progress t in 0..1 as a share of the punch (1 = rest + punch, 0 = rest).
    float Offset(float t) const;
    // When keyframe k (1..keyframes) ends, as a share of the duration.
    float KeyframeEnd(int k) const;
    // Where keyframe k (0..keyframes) leaves the value, as a share of the punch; 0 is the start.
    float KeyframeValue(int k) const;
};

}  // namespace engine
