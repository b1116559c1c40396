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
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Game");
    EXPECT_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 7ull);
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
    EXPECT_EQ(o.screenshots[0].at, 3.0);
    EXPECT_EQ(o.screenshots[0].path, "shot.png");
}

class BadOption : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadOption, GivesAMessage) {
    EXPECT_NE(ParseOptions(GetParam()).error, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadOption,
    ::testing::Values(std::vector<std::string>{"--nope"}, std::vector<std::string>{"--seconds"},
                      std::vector<std::string>{"--seconds", "-1"},
                      std::vector<std::string>{"--seconds", "abc"}, std::vector<std::string>{"--fps", "0"},
                      std::vector<std::string>{"--fps", "60x"}, std::vector<std::string>{"--click", "HitBtn"},
                      std::vector<std::string>{"--click", "@2"},
                      std::vector<std::string>{"--click", "HitBtn@-1"},
                      std::vector<std::string>{"--screenshot", "a.png"},
                      std::vector<std::string>{"--seed", "x"}, std::vector<std::string>{"--scene"},
                      std::vector<std::string>{"--key", "space"}, std::vector<std::string>{"--key", "@1"},
                      std::vector<std::string>{"--data"}, std::vector<std::string>{"--data", ""}));

}  // namespace
}  // namespace app
