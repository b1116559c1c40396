/*
 * Checks three small core helpers, each on its own and without a world. Callbacks are compared for
 * identity as well as called, two equally seeded random sources are drawn in lockstep, and floats
 * are turned into text and matched against a table.
 */
#include <gtest/gtest.h>

#include "Engine/core/Callback.h"
#include "Engine/core/Format.h"
#include "Engine/core/Random.h"

namespace engine {
namespace {

struct Receiver {
    int hits = 0;
    void A(int v) { hits += v; }
    void B(int v) { hits -= v; }
};

TEST(Callback, EqualByReceiverAndMethod) {
    Receiver r1, r2;
    auto a1 = Callback<int>::Bind(&r1, &Receiver::A);
    EXPECT_EQ(a1, Callback<int>::Bind(&r1, &Receiver::A));
    EXPECT_FALSE(a1 == Callback<int>::Bind(&r1, &Receiver::B));
    EXPECT_FALSE(a1 == Callback<int>::Bind(&r2, &Receiver::A));
    a1(3);
    EXPECT_EQ(r1.hits, 3);
}

TEST(Callback, AnonymousCallbacksEqualOnlyTheirCopies) {
    int n = 0;
    Callback<int> f = [&n](int v) { n += v; };
    Callback<int> copy = f;
    // The same text and captures still make a separate callback; only copying keeps the identity.
    Callback<int> other = [&n](int v) { n += v; };
    EXPECT_EQ(f, copy);
    EXPECT_FALSE(f == other);
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    RandomSource a(42), b(42);
    bool sawTop = false, sawBottom = false;
    for (int i = 0; i < 10000; ++i) {
        int x = a.Range(0, 5);
        EXPECT_EQ(x, b.Range(0, 5));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 5);
        float f = a.Range(-1.0f, 1.0f);
        // The result is dropped, but the draw keeps b level with a for the next comparison.
        b.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        sawTop |= x == 4;
        sawBottom |= x == 0;
    }
    EXPECT_TRUE(sawTop && sawBottom);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(a.Range(3, 3), 3);
}

struct FloatCase {
    float v;
    const char* text;
};
// Whole values carry no decimal point, and small ones use a capital E with a two-digit exponent.
class FloatText : public ::testing::TestWithParam<FloatCase> {};
TEST_P(FloatText, ShortestRoundTrip) {
    EXPECT_EQ(FormatFloat(GetParam().v), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Table, FloatText,
                         ::testing::Values(FloatCase{120.0f, "120"}, FloatCase{0.5f, "0.5"},
                                           FloatCase{128.25f, "128.25"}, FloatCase{-3.0f, "-3"},
                                           FloatCase{1e-5f, "1E-05"}));

}  // namespace
}  // namespace engine
