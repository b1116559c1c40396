/*
 * Computes eased progress from closed formulas without any state, and translates curves to and
 * from their names. EaseValue settles both ends first, then picks a formula; the power and bounce
 * families share helpers, the others are written in place. Apart from InOutSine, the InOut curves
 * change formula at t = 0.5, where both halves give 0.5.
 */
#include "Engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // the usual overshoot of the Back curves
// InOutBack halves its result, which would halve the overshoot too; the larger constant keeps it
// near 0.1, as in InBack.
constexpr float kBackInOut = kBack * 1.525f;
// A factor on the sine's argument: with 10 * t inside, one swing takes 3 / 10 = 0.3 of the
// progress.
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticPeriodInOut = 2 * kPi / 4.5f;

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}
// The polynomial families differ only in their power.
float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1 - Pow(1 - t, n);
}
// For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPow(float t, int n) {
    return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

// Four parabolas that meet at 1. Since n1 = d1 * d1, the first reaches 1 at t = 1 / d1; the second
// is centred on 1.5 / d1, where it falls to 0.75, and its edges add 0.25 to get back to 1.
// Changing one constant alone opens a jump between the arcs.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Indexed by the enum's value, so the order must match Ease exactly; a new curve needs its name at
// the same position.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween lands on its target.
    if (!(t > 0)) return 0;
    // The formulas alone would miss the ends: OutExpo at 1 gives 1 - 1/1024. Staying inside 0..1
    // also keeps the Circ square roots off negative numbers.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // Negative until t reaches kBack / (kBack + 1), about 0.63, with a low of about -0.1
            // near t = 0.42.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic:
            // The 10.75 shift puts the sine at -1 when t = 1, so the curve runs up to 1 without a
            // jump.
            return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
        case Ease::InOutElastic: {
            float s = std::sin((20 * t - 11.125f) * kElasticPeriodInOut);
            return t < 0.5f ? -(std::exp2(20 * t - 10) * s) / 2 : (std::exp2(-20 * t + 10) * s) / 2 + 1;
        }
        case Ease::InBounce:
            // The Out curve turned round in both time and value.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then moves linearly; EaseName calls such a
    // value "Linear" too.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<size_t>(i)] : std::string_view("Linear");
}

}  // namespace engine
