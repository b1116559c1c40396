/*
 * Checks the command-line parser by passing argument lists to ParseOptions and reading the error
 * text and options it returns. Accepted lists must give an empty error before their fields are
 * compared, and the table of malformed lists at the end needs only a non-empty one. Each call
 * starts from its own list, so the tests do not depend on one another.
 */
#include <gtest/gtest.h>

#include "App/Options.h"

namespace app {
namespace {

TEST(Options, EveryOptionCombines) {
    auto r = ParseOptions(
        {"--headless", "--scene", "Game",    "--seconds",    "12.5",    "--fps",         "30",
         "--seed",     "7",       "--click", "StartBtn@0.5", "--click", "Title@Btn@1.5", "--autoplay",
         "--analysis", "a.json",  "--song",  "s.ogg",        "--log",   "out.log",       "--screenshot",
         "3:shot.png", "--key",   "space@2", "--data",       "saves"});
    // Stops here on a parse error, whose text is then shown, instead of reporting a mismatch for
    // one field after another.
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Game");
    // Exact comparison is fine for 12.5, as for the other fractions used here, because binary
    // floating point holds them exactly.
    EXPECT_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 7ull);
    // A repeated --click adds an entry, in the order given, and does not replace the earlier one.
    // The fatal size check protects the indexing below.
    ASSERT_EQ(o.clicks.size(), 2u);
    EXPECT_EQ(o.clicks[0].button, "StartBtn");
    EXPECT_EQ(o.clicks[0].at, 0.5);
    EXPECT_EQ(o.clicks[1].button, "Title@Btn");  // the last '@' splits name and time
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.analysisPath, "a.json");
    EXPECT_EQ(o.songPath, "s.ogg");
    EXPECT_EQ(o.logPath, "out.log");
    ASSERT_EQ(o.keys.size(), 1u);
    EXPECT_EQ(o.keys[0].key, "space");
    EXPECT_EQ(o.keys[0].at, 2.0);
    EXPECT_EQ(o.dataPath, "saves");
    ASSERT_EQ(o.screenshots.size(), 1u);
    // Here the time comes first: "3:shot.png" splits into 3 and the path, the reverse of the
    // name-then-time form of clicks and keys.
    EXPECT_EQ(o.screenshots[0].at, 3.0);
    EXPECT_EQ(o.screenshots[0].path, "shot.png");
}

TEST(Options, TimingOptionsCarryTheirValues) {
    // The value "-25" starts with a dash yet must be taken as the offset, not as another option.
    // In "20:7:+30" the parts are jitter, seed and bias, and the explicit plus sign is accepted.
    auto r = ParseOptions({"--judge", "precise", "--offset", "-25", "--tap-at-beats", "20:7:+30",
                           "--calibrate", "--difficulty", "hard"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.judge, "precise");
    EXPECT_EQ(o.offsetMs, -25);
    ASSERT_TRUE(o.tapAtBeats.has_value());
    EXPECT_EQ(o.tapAtBeats->jitterMs, 20.0);
    EXPECT_EQ(o.tapAtBeats->seed, 7ull);
    EXPECT_EQ(o.tapAtBeats->biasMs, 30.0);
    EXPECT_TRUE(o.calibrate);
    EXPECT_EQ(o.difficulty, "hard");
}

// The scripted player's jitter alone keeps the default seed and no bias; an early bias is negative.
TEST(Options, TapAtBeatsFillsWhatIsLeftOut) {
    // Expected values stand in the order the argument writes them: "40:3" sets jitter 40 and seed
    // 3 and leaves the bias at 0, while "12.5" alone leaves the seed at 1.
    struct Case {
        std::string arg;
        double jitter;
        unsigned long long seed;
        double bias;
    };
    for (const Case& c : {Case{"0", 0, 1, 0}, Case{"12.5", 12.5, 1, 0}, Case{"40:3", 40, 3, 0},
                          Case{"10:2:-15", 10, 2, -15}}) {
        auto r = ParseOptions({"--tap-at-beats", c.arg});
        ASSERT_EQ(r.error, "") << c.arg;
        ASSERT_TRUE(r.options.tapAtBeats.has_value()) << c.arg;
        EXPECT_EQ(r.options.tapAtBeats->jitterMs, c.jitter) << c.arg;
        EXPECT_EQ(r.options.tapAtBeats->seed, c.seed) << c.arg;
        EXPECT_EQ(r.options.tapAtBeats->biasMs, c.bias) << c.arg;
    }
}

// The offset's bounds are inclusive.
TEST(Options, OffsetBoundsAreKept) {
    EXPECT_EQ(ParseOptions({"--offset", "300"}).options.offsetMs, 300);
    EXPECT_EQ(ParseOptions({"--offset", "-300"}).options.offsetMs, -300);
    // One past the upper bound is refused, not clamped to 300, and the message names the allowed
    // range.
    EXPECT_NE(ParseOptions({"--offset", "301"}).error.find("-300..300"), std::string::npos);
}

// Each parameter is a complete argument list, so options with a missing value fit the same table
// as those with a bad one.
class BadOption : public ::testing::TestWithParam<std::vector<std::string>> {};

// Only the presence of a message is checked, so its wording may change freely. Each list runs as a
// separate test and one failure does not hide the rest.
TEST_P(BadOption, GivesAMessage) {
    EXPECT_NE(ParseOptions(GetParam()).error, "");
}

// Covers missing values, numbers out of range and trailing characters such as "60x". Some entries
// mark finer limits: the offset takes whole milliseconds, so "12.5" fails there though it is a
// valid jitter; "10:" fails because a colon promises a further part, while leaving the part out
// altogether is allowed; and "nan" needs refusing because common number parsers accept it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOption,
    ::testing::Values(
        std::vector<std::string>{"--nope"}, std::vector<std::string>{"--seconds"},
        std::vector<std::string>{"--seconds", "-1"}, std::vector<std::string>{"--seconds", "abc"},
        std::vector<std::string>{"--fps", "0"}, std::vector<std::string>{"--fps", "60x"},
        std::vector<std::string>{"--click", "HitBtn"}, std::vector<std::string>{"--click", "@2"},
        std::vector<std::string>{"--click", "HitBtn@-1"}, std::vector<std::string>{"--screenshot", "a.png"},
        std::vector<std::string>{"--seed", "x"}, std::vector<std::string>{"--scene"},
        std::vector<std::string>{"--key", "space"}, std::vector<std::string>{"--key", "@1"},
        std::vector<std::string>{"--data"}, std::vector<std::string>{"--data", ""},
        std::vector<std::string>{"--judge"}, std::vector<std::string>{"--judge", "strict"},
        std::vector<std::string>{"--offset"}, std::vector<std::string>{"--offset", "-301"},
        std::vector<std::string>{"--offset", "12.5"}, std::vector<std::string>{"--offset", "x"},
        std::vector<std::string>{"--tap-at-beats"}, std::vector<std::string>{"--tap-at-beats", "-5"},
        std::vector<std::string>{"--tap-at-beats", "10:"}, std::vector<std::string>{"--tap-at-beats", "10:x"},
        std::vector<std::string>{"--tap-at-beats", "10:1:"},
        std::vector<std::string>{"--tap-at-beats", "10:1:2:3"},
        std::vector<std::string>{"--tap-at-beats", "nan"},
        std::vector<std::string>{"--difficulty", "expert"}));

}  // namespace
}  // namespace app
