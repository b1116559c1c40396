// The process's age at main is read from the scheduler's statistics line.
#include <gtest/gtest.h>

#include <chrono>

#include "App/ProcessStart.h"

namespace app {
namespace {

using std::chrono::nanoseconds;

TEST(ProcessStart, AgeIsTheTimeRunPlusTheTimeWaitedForACpu) {
    struct Case {
        const char* text;
        std::optional<nanoseconds> age;
    };
    const Case cases[] = {
        {"12000000 3000000 41\n", nanoseconds(15'000'000)},
        {"552450 117695 2", nanoseconds(670'145)},
        {"0 0 0\n", nanoseconds(0)},
        {"12000000 3000000\n", std::nullopt},  // a field missing
        {"12000000 x 41\n", std::nullopt},
        {"12000000 -3 41\n", std::nullopt},
        {"12e6 3000000 41\n", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999 0 1\n", std::nullopt},  // does not fit
        {"90000000000000000 0 1\n", std::nullopt},     // years: not a start's figures
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AgeFromSchedStat(c.text), c.age);
    }
}

TEST(ProcessStart, LiesBeforeNowAndNotLongBefore) {
    const auto before = std::chrono::steady_clock::now();
    const auto start = ProcessStart();
    EXPECT_LE(start, before);
    // This test process has run for a while already, but not for an hour.
    EXPECT_GT(start, before - std::chrono::hours(1));
#if defined(__linux__)
    EXPECT_LT(start, before) << "the age read from the scheduler's statistics";
#endif
}

}  // namespace
}  // namespace app
