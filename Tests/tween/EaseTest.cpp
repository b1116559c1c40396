// The easing curves against values worked out by hand from their definitions.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/tween/Ease.h"

namespace engine {
namespace {

// One point of a curve: at the fraction t of its duration, from 0 to 1, the curve must have the
// expected value.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Quarter and half points of each family, where the closed forms are short: sin/cos of 45°,
// powers of 2, √0.75, and the usual Back overshoot 1.70158.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.25f, (1 - std::sqrt(0.75f)) / 2},
    {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
    {Ease::OutBack, 0.5f, 1 - 2.70158f * 0.125f + 1.70158f * 0.25f},
    {Ease::InOutBack, 0.25f, 0.25f * (3.5949095f * 0.5f - 2.5949095f) / 2},
    // 2^-5 × sin(±30°) once the phase is reduced by whole turns.
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, -0.5f * 0.03125f * std::sin((5 - 11.125f) * 2 * 3.14159265f / 4.5f)},
    // OutBounce(0.5) lies on the second arc: 7.5625 × (0.5 − 1.5/2.75)² + 0.75.
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, (1 - 0.765625f) / 2},
};

// The trace names the curve and the point, since a failure inside the loop would otherwise not
// tell which row it came from. The small tolerance covers float rounding in both the curve and the
// expected value.
TEST(Ease, ValuesAtChosenPoints) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-6f);
    }
}

// The cast from a counter needs the enum values to run from 0 without gaps. The ends are compared
// exactly, not nearly, so that a finished curve lands on its target value without a rounding
// error.
TEST(Ease, EveryCurveStartsAtZeroEndsExactlyAtOneAndClamps) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 2), 1.0f);
        // Near the ends the curves are continuous (no jump hidden behind the exact ends).
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 2e-3f);
        // InCirc is vertical at this end: 1e-6 before it, the curve is still about √(2 × 1e-6) ≈
        // 0.0014 short of 1. That is why the tolerance is as wide as 2e-3.
        EXPECT_NEAR(EaseValue(e, 1 - 1e-6f), 1.0f, 2e-3f);
    }
}

// The table checks most of these curves only at 0.25; the symmetry carries that over to the second
// half. For InOutQuad, 0.125 at 0.25 and 0.875 at 0.75 add up to 1.
TEST(Ease, InOutCurvesArePointSymmetricAboutTheMiddle) {
    const Ease inOut[] = {Ease::InOutSine,    Ease::InOutQuad,  Ease::InOutCubic, Ease::InOutQuart,
                          Ease::InOutQuint,   Ease::InOutExpo,  Ease::InOutCirc,  Ease::InOutBack,
                          Ease::InOutElastic, Ease::InOutBounce};
    for (Ease e : inOut)
        for (float t : {0.1f, 0.3f, 0.45f}) {
            SCOPED_TRACE(std::string(EaseName(e)));
            EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.0f, 1e-5f);
        }
}

// The stride of 3 relies on the enum order: Linear first, then In, Out and InOut for each family.
// A value inserted elsewhere would pair the wrong curves. By example, InQuad(0.5) = 0.25 gives
// OutQuad(0.5) = 0.75.
TEST(Ease, InAndOutMirrorEachOther) {
    // Out(t) = 1 − In(1 − t) for every family.
    for (int i = static_cast<int>(Ease::InSine); i < kEaseCount; i += 3) {
        Ease in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1);
        for (float t : {0.2f, 0.5f, 0.7f}) {
            SCOPED_TRACE(std::string(EaseName(in)));
            EXPECT_NEAR(EaseValue(out, t), 1 - EaseValue(in, 1 - t), 1e-5f);
        }
    }
}

// The assertion on has_value() must come before the dereference, because reading an empty optional
// is undefined.
TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        ASSERT_TRUE(EaseFromName(EaseName(e)).has_value());
        EXPECT_EQ(*EaseFromName(EaseName(e)), e);
    }
    // A round trip would also pass with two names swapped, so these literals tie names to their
    // values. The lookup is case-sensitive, and an empty name yields no curve.
    EXPECT_EQ(EaseFromName("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(EaseFromName("InBack"), Ease::InBack);
    EXPECT_FALSE(EaseFromName("outquad").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
