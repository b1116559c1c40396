// The browser build's floating-point to_chars and from_chars (its library has none), against
// the desktop library's: the same shortest text for each value, and the same readings.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "Engine/platform/web/compat/charconv"

namespace {

// Called without a format or precision, to_chars writes the shortest text that reads back as the
// same value. It adds no terminating zero, so the string is built from the returned end pointer.
template <class T>
std::string Library(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The error check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
// value.
template <class T>
std::string Ours(T v) {
    char buf[64];
    auto r = std::tamsine_charconv::Shortest(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(WebCharconv, ShortestTextMatchesTheLibrary) {
    // These cover the sign of zero, both ends of the range and the switch between notations. The
    // shorter form wins: 100 stays "100" because "1e+02" is longer, while 0.0001 becomes "1e-04",
    // one character less than the fixed form.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              0.1,
                              -2.5,
                              1e-5,
                              0.0001,
                              123456789.0,
                              1e20,
                              1e21,
                              1.5e300,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              175.3,
                              1.0 / 3.0,
                              100.0};
    for (double v : doubles)
        EXPECT_EQ(Ours(v), Library(v)) << v;
    const float floats[] = {0.1f,        1e-5f, 3.4028235e38f, 1.17549435e-38f,
                            16777216.0f, 0.3f,  1.0f / 60.0f,  48000.0f};
    for (float v : floats)
        EXPECT_EQ(Ours(v), Library(v)) << v;
    // A fixed seed, so that a failing value turns up again on the next run.
    std::mt19937_64 random(11);
    for (int i = 0; i < 2000; ++i) {
        double d = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                              static_cast<int>(random() % 200) - 100);
        ASSERT_EQ(Ours(d), Library(d)) << d;
        // The exponents run from -100 to 99, so no value is too large for a float.
        float f = static_cast<float>(d);
        ASSERT_EQ(Ours(f), Library(f)) << f;
    }
}

TEST(WebCharconv, ATextTooLongForTheBufferIsRefused) {
    char buf[4];
    // "0.125" needs five characters and the buffer has four.
    EXPECT_EQ(std::tamsine_charconv::Shortest(buf, buf + sizeof buf, 0.125).ec, std::errc::value_too_large);
}

TEST(WebCharconv, ReadsAsTheLibraryReads) {
    // For refused text only the error code is checked, against the library's; used and value count
    // only when ok is true.
    struct Case {
        const char* text;
        bool ok;
        size_t used;
        double value;
    };
    // Leading blanks and a plus sign are refused, and "0x10" reads as 0 and stops at the x.
    // "1e400" is well formed but out of range, an error of a different kind from "abc".
    const Case cases[] = {
        {"1.5", true, 3, 1.5},  {"-0.25x", true, 5, -0.25}, {"1e3", true, 3, 1000.0}, {".5", true, 2, 0.5},
        {"", false, 0, 0},      {" 1", false, 0, 0},        {"+1", false, 0, 0},      {"abc", false, 0, 0},
        {"0x10", true, 1, 0.0}, {"1e400", false, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = c.text + std::char_traits<char>::length(c.text);
        // No case expects -7, so a parser that reports success without writing the value is
        // caught.
        double ours = -7, lib = -7;
        auto a = std::tamsine_charconv::Parse(c.text, end, ours);
        auto b = std::from_chars(c.text, end, lib);
        EXPECT_EQ(a.ec == std::errc(), c.ok);
        EXPECT_EQ(a.ec, b.ec);
        if (c.ok) {
            EXPECT_EQ(static_cast<size_t>(a.ptr - c.text), c.used);
            EXPECT_EQ(a.ptr, b.ptr);
            EXPECT_EQ(ours, c.value);
            EXPECT_EQ(ours, lib);
        }
    }
}

}  // namespace
