// Analyses that parse but cannot make a level: beats that do not ascend, a tempo out of range,
// beats long after the song. The first two are refused with the reason; late beats are dropped.
#include <gtest/gtest.h>

#include "Game/AnalysisParser.h"
#include "Tests/Game/PlayField.h"

namespace game::test {
namespace {

// Sets only the tempo and the beat times; each beat is flagged is_beat and the duration keeps its
// default, so a refusal can come only from the values a case names.
MusicAnalysisResult Analysis(std::vector<float> times, float tempo = 120) {
    MusicAnalysisResult r;
    r.tempo = tempo;
    for (float t : times)
        r.beats.push_back(BeatData{t, true});
    return r;
}

// Both tempo limits are inclusive: 20 and 400 pass, 19.5 and 400.5 do not. The index in the reason
// is that of the first beat not later than the one before it: in 0.5, 1, 2, 3, 2.5 that is index
// 4. Equal times are refused as well.
TEST(AnalysisSanity, RefusesBeatsThatDoNotAscendAndTemposOutOfRange) {
    const struct {
        std::vector<float> beats;
        float tempo;
        std::string reason;  // empty: playable
    } cases[] = {
        {{0.5f, 1.0f, 1.5f}, 120, ""},
        {{0.0f}, 120, ""},
        {{3, 2, 1}, 120, "beats out of order at index 1"},
        {{1, 1, 1}, 120, "beats out of order at index 1"},  // all at one time: a free win
        {{0.5f, 1, 2, 3, 2.5f}, 120, "beats out of order at index 4"},
        {{1, 2}, 20, ""},
        {{1, 2}, 400, ""},
        {{1, 2}, 19.5f, "a tempo of 19.5 bpm is outside 20-400 bpm"},
        {{1, 2}, 400.5f, "a tempo of 400.5 bpm is outside 20-400 bpm"},
        {{1, 2}, 0, "a tempo of 0 bpm is outside 20-400 bpm"},
        {{1, 2}, -120, "a tempo of -120 bpm is outside 20-400 bpm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckAnalysisSanity(Analysis(c.beats, c.tempo)), c.reason)
            << c.tempo << " " << c.beats.size();
}

// The same text goes through both parsers, which pins the refusal on the extra check and not on
// the JSON. The ascending pair at the end shows that the checked parse still accepts good input.
TEST(AnalysisSanity, TheCheckedParseRefusesWhatThePlainParseAccepts) {
    const std::string descending = AnalysisJson({2, 1});
    EXPECT_TRUE(ParseMusicAnalysis(descending).result);
    const AnalysisParse checked = ParsePlayableAnalysis(descending);
    EXPECT_FALSE(checked.result);
    EXPECT_EQ(checked.error, "beats out of order at index 1");
    EXPECT_TRUE(ParsePlayableAnalysis(AnalysisJson({1, 2})).result);
}

// With the song ending at 10 s the limit is 11 s, so 11.01, 1e9 and 1e30 go and three beats stay.
TEST(AnalysisSanity, BeatsMoreThanASecondAfterTheSongAreDropped) {
    MusicAnalysisResult r = Analysis({1, 10.5f, 11, 11.01f, 1e9f, 1e30f});
    EXPECT_EQ(DropBeatsAfterSongEnd(r, 10.0), 3u);
    ASSERT_EQ(r.beats.size(), 3u);
    EXPECT_EQ(r.beats.back().time, 11.0f);  // exactly a second after the end stays
    // A second pass drops nothing, as the remaining beats are all within the limit.
    EXPECT_EQ(DropBeatsAfterSongEnd(r, 10.0), 0u);
}

// For a 3 s song the limit is 4 s, so only the beat at 1e9 is dropped and the other four each
// become a path point. Were it kept, the win would wait for a beat that is never reached in play.
TEST(AnalysisSanity, AnAnalysisOfALongerSongEndsWithThisOneInsteadOfWaitingForEver) {
    PlayField f;
    f.Begin({0.5f, 1.0f, 1.5f, 2.0f, 1e9f}, 3.0f);
    ASSERT_TRUE(f.amm->analysisResult);
    EXPECT_EQ(f.amm->analysisResult->beats.size(), 4u);
    EXPECT_EQ(f.gen->pathPoints.size(), 4u);
    EXPECT_EQ(f.w.CountLog("Analysis: 1 beats after the song's end at 3.00 s are dropped"), 1);
    EXPECT_TRUE(f.w.Errors().empty());
    // 640 frames of 1/64 s give the run ten seconds to win.
    EXPECT_TRUE(f.StepUntil([&] { return !f.wins.empty(); }, 64 * 10));
}

// Both beats lie beyond 3 + 1 s. Dropping them would leave nothing to play, so the analysis is
// refused as a whole.
TEST(AnalysisSanity, AnAnalysisWhollyAfterTheSongIsRefused) {
    PlayField f;
    f.Begin({100, 200}, 3.0f);
    EXPECT_FALSE(f.amm->analysisResult);
    EXPECT_EQ(f.amm->refusedReason, "every beat lies after the song's end at 3.00 s");
    EXPECT_EQ(f.w.Errors(),
              std::vector<std::string>{"分析数据无效: every beat lies after the song's end at 3.00 s"});
    EXPECT_FALSE(f.amm->isPlaying);
}

// Mixes sanity refusals with a parser refusal to show that both take the same route: the bare
// reason in refusedReason, and one error line with the prefix in front of it.
TEST(AnalysisSanity, RefusedAnalysesKeepTheErrorLineAndSayWhyOnTheClock) {
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {AnalysisJson({3, 2, 1}), "beats out of order at index 1"},
        {AnalysisJson({1, 1}), "beats out of order at index 1"},
        {AnalysisJson({1, 2}, 1000), "a tempo of 1000 bpm is outside 20-400 bpm"},
        {"{\"tempo\": 120}", "\"beats\" is missing"},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so errors and wins from one case cannot count in the next.
        PlayField f;
        f.BeginWithText(c.text, 5);
        EXPECT_EQ(f.amm->refusedReason, c.reason);
        EXPECT_EQ(f.w.Errors(), std::vector<std::string>{"分析数据无效: " + c.reason});
        EXPECT_TRUE(f.gen->pathPoints.empty());
        f.w.Step(64 * 3);
        EXPECT_TRUE(f.wins.empty()) << c.reason;  // no free win
    }
}

}  // namespace
}  // namespace game::test
