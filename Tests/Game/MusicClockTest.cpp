/*
 * Follows the music clock from loading an analysis to raising the win event. Most tests call Begin
 * on a PlayField, which runs Init and then StartMusic on a silent song, and step frames of 1/64 s
 * while reading the music time, the beat index and the recorded wins. A win needs both the end of
 * the song and the last beat reached, and the tests take these in either order. The rest cover a
 * missing source, missing or refused analyses, restarts, stops and the global audio pause.
 */
#include <gtest/gtest.h>

#include "Engine/audio/AudioListener.h"
#include "Engine/audio/AudioSettings.h"
#include "Tests/Game/PlayField.h"

namespace game::test {
namespace {

TEST(MusicClock, LoadsTheAnalysisAndBuildsThePath) {
    PlayField f;
    f.Begin({0.5f, 1.0f, 1.5f}, 3.0f, 128.5f);
    ASSERT_TRUE(f.amm->analysisResult);
    EXPECT_EQ(f.amm->analysisResult->beats.size(), 3u);
    EXPECT_EQ(f.w.CountLog("音乐分析数据加载成功!"), 1);
    EXPECT_EQ(f.w.CountLog("节奏: 128.5 BPM"), 1);
    EXPECT_EQ(f.w.CountLog("LineGenerator.Instance.InitLine();开始生成路径..."), 1);
    EXPECT_EQ(f.w.CountLog("[LineGenerator] 初始化路径生成器"), 1);
    // Started twice in the frame (by the path build, then by the scene's entry): one song.
    EXPECT_EQ(f.w.CountLog("开始播放音乐..."), 2);
    EXPECT_TRUE(f.amm->isPlaying);
    // The index counts beats already reached, so it is 0 until the first step.
    EXPECT_EQ(f.amm->currentBeatIndex, 0);
    f.w.Step();
    EXPECT_TRUE(f.source->isPlaying());
}

TEST(MusicClock, CountsEveryBeatReachedIncludingSeveralInOneFrame) {
    PlayField f;
    // Frame times are multiples of 0.015625 s: 0.25 is exactly one of them and the next is
    // 0.265625, which passes both 0.255 and 0.26.
    f.Begin({0.0f, 0.25f, 0.255f, 0.26f, 1.0f}, 2.0f);
    f.w.Step();
    EXPECT_EQ(f.amm->currentBeatIndex, 1);  // a beat at 0 counts in the first step
    ASSERT_TRUE(f.StepToMusic(0.25));
    EXPECT_EQ(f.music(), 0.25);
    EXPECT_EQ(f.amm->currentBeatIndex, 2);  // equal counts as reached
    f.w.Step();
    EXPECT_EQ(f.amm->currentBeatIndex, 4);  // 0.255 and 0.26 within one frame
}

TEST(MusicClock, MusicTimeIsTheAudioClockSinceTheLastStart) {
    PlayField f;
    f.Begin({5.0f}, 10.0f);
    f.w.Step(64);
    EXPECT_DOUBLE_EQ(f.music(), 63.0 / 64);  // read before this frame's audio was rendered
    // Starting again while playing moves the zero point of the music time and resets the beat
    // index.
    f.amm->StartMusic();
    EXPECT_EQ(f.amm->currentBeatIndex, 0);
    f.w.Step(2);
    // Two steps read as one frame of music, since the first step after a start reads 0.
    EXPECT_DOUBLE_EQ(f.music(), 1.0 / 64);
    f.amm->StopMusic();
    EXPECT_FALSE(f.amm->isPlaying);
    EXPECT_EQ(f.w.CountLog("停止播放音乐"), 1);
    f.w.Step(10);
    EXPECT_DOUBLE_EQ(f.music(), 1.0 / 64);  // frozen
    EXPECT_FALSE(f.source->isPlaying());
}

TEST(MusicClock, WinIsRaisedEveryFrameOnceTheSongEndedWithEveryBeatPassed) {
    PlayField f;
    f.Begin({0.5f, 1.0f, 1.5f}, 2.0f);
    ASSERT_TRUE(f.StepUntil([&] { return !f.source->isPlaying(); }));
    // StepUntil returns as soon as the source is seen stopped; the wins begin with the next step,
    // one per frame.
    EXPECT_TRUE(f.wins.empty());
    EXPECT_TRUE(f.amm->isPlaying);  // the end of the clip does not clear it
    f.w.Step(5);
    EXPECT_EQ(f.wins, (std::vector<int32_t>(5, 1)));
}

TEST(MusicClock, AClipEndingBeforeTheLastBeatWinsOnlyOnceThatBeatIsReached) {
    PlayField f;
    // Within a second of the clip's end, so the last beat is kept (later ones would be dropped).
    f.Begin({0.5f, 1.0f, 3.0f}, 2.25f);
    // Music time runs on after the clip ends at 2.25 s, which is how the beat at 3.0 s can still
    // be reached.
    ASSERT_TRUE(f.StepUntil([&] { return !f.source->isPlaying(); }));
    ASSERT_TRUE(f.StepToMusic(2.9));
    EXPECT_TRUE(f.wins.empty());
    ASSERT_TRUE(f.StepToMusic(3.0));
    // The win comes in the very frame that reaches the beat, and three more frames make four.
    EXPECT_EQ(f.wins.size(), 1u);
    f.w.Step(3);
    EXPECT_EQ(f.wins.size(), 4u);
}

TEST(MusicClock, NoWinAfterTheSongWasStoppedShortOfItsLastBeat) {
    PlayField f;
    f.Begin({0.5f, 1.0f, 1.5f}, 2.0f);
    ASSERT_TRUE(f.StepToMusic(0.75));
    f.amm->StopMusic();
    // Three seconds of frames go well past both the last beat and the song's length, so a win
    // would have shown by now.
    f.w.Step(64 * 3);
    EXPECT_TRUE(f.wins.empty());
}

TEST(MusicClock, NoAudioSourceStartsAndStopsNothing) {
    PlayField f;
    // The source is removed before Init, so the manager never has one to find.
    DestroyImmediate(f.source);
    f.amm->analysisJsonFile = std::make_shared<TextAsset>(TextAsset{"Song", AnalysisJson({0.5f, 1.0f})});
    f.amm->Init();
    // Drops what Init logged, so the check for no messages covers only StartMusic and StopMusic.
    f.w.ClearLogs();
    f.amm->StartMusic();
    f.amm->StopMusic();
    EXPECT_FALSE(f.amm->isPlaying);
    EXPECT_TRUE(f.w.Messages().empty());
    f.w.Step(64 * 2);
    EXPECT_TRUE(f.wins.empty());
}

// Init runs with no analysis file set. The later StartMusic must not add a second error.
TEST(MusicClock, NoAnalysisAssetIsOneErrorAndNothingStarts) {
    PlayField f;
    f.amm->Init();
    f.amm->StartMusic();
    EXPECT_EQ(f.w.Errors(), (std::vector<std::string>{"未分配分析数据JSON文件!"}));
    EXPECT_FALSE(f.amm->analysisResult);
    EXPECT_FALSE(f.amm->isPlaying);
    EXPECT_FALSE(f.w.HasLog("初始化路径生成器"));
}

// The parameter is an analysis text that must be refused; the rows share one outcome, so the exact
// reason is not compared here.
class MusicClockRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicClockRejects, ABadAnalysisWithOneErrorLineAndNoRun) {
    PlayField f;
    f.BeginWithText(GetParam(), 5.0f);
    ASSERT_EQ(f.w.Errors().size(), 1u);
    // rfind with position 0 matches only at the start of the line, so this tests the prefix.
    EXPECT_EQ(f.w.Errors()[0].rfind("分析数据无效: ", 0), 0u) << f.w.Errors()[0];
    EXPECT_FALSE(f.amm->analysisResult);
    EXPECT_FALSE(f.amm->isPlaying);
    EXPECT_FALSE(f.w.HasLog("音乐分析数据加载成功!"));
    EXPECT_FALSE(f.w.HasLog("初始化路径生成器"));
    EXPECT_TRUE(f.gen->pathPoints.empty());
    EXPECT_EQ(f.w->routines().Count(), 0u);
    f.w.Step(64);
    EXPECT_TRUE(f.wins.empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, MusicClockRejects,
                         ::testing::Values(R"({"tempo": 120, "beats": [)", R"({"tempo": 120})",
                                           R"({"tempo": 120, "beats": 3})",
                                           R"({"beats": [{"is_beat": true}]})",
                                           R"({"beats": [{"time": "soon"}]})",
                                           R"({"beats": [{"time": NaN}]})", R"({"beats": [{"time": 1e39}]})",
                                           R"({"tempo": 120, "beats": []})"));

// The first load succeeds, so the second must clear the old result and not merely fail to set a
// new one.
TEST(MusicClock, AnalysisReplacedByAFailedLoadLeavesNone) {
    PlayField f;
    f.Begin({0.5f, 1.0f});
    f.amm->analysisJsonFile = std::make_shared<TextAsset>(TextAsset{"Bad", "{"});
    f.amm->Init();
    EXPECT_FALSE(f.amm->analysisResult);
}

TEST(MusicClock, MusicTimeLeavesOutTheGlobalAudioPause) {
    // The device clock runs on through the pause; music time and the song's position must not.
    PlayField f;
    f.Begin(EvenBeats(12, 1.0f, 0.5f), 8.0f);
    ASSERT_TRUE(f.StepToMusic(1.75));
    const double deviceBefore = AudioSettings::dspTime();
    AudioListener::SetPause(true);
    Time::SetTimeScale(0);
    // Two seconds of frames pass while paused; the device clock counts them and the music time may
    // move by one frame at most.
    f.w.StepSeconds(2.0);
    EXPECT_NEAR(AudioSettings::dspTime() - deviceBefore, 2.0, 1e-9);
    EXPECT_NEAR(f.music(), 1.75, 1.0 / 64 + 1e-9);
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    f.w.Step(64);
    // After the resume, music time and the song's position agree, and so does the path.
    EXPECT_NEAR(f.music(), f.source->time(), 1.0 / 64 + 1e-6);
    // 1.75 s before the pause plus 64 frames after it gives 2.75 s; counting the pause would give
    // 4.75 s.
    EXPECT_NEAR(f.music(), 2.75, 1.0 / 32);
    ASSERT_TRUE(f.StepToMusic(3.5));
    EXPECT_LT(Vector3::Distance(f.at(), f.point(5)), 0.1f);  // beat 5 at 3.5 s: on point 5
}

}  // namespace
}  // namespace game::test
