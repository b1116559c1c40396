// The worker thread: the outcome the main thread takes, the progress it reads, and the priority
// it runs at.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "Engine/analysis/AnalysisJob.h"
#include "Engine/analysis/AnalysisJson.h"
#include "Engine/analysis/AnalyzeFile.h"
#include "Tests/analysis/TestAudioFiles.h"

namespace engine::analysis {
namespace {

using namespace tamsine::testaudio;

// Polls the job from this thread until it is done, then compares its outcome with a direct
// analysis of the same file. Beat times are compared exactly, with no tolerance, so both routes
// must compute the same values.
TEST(AnalysisJob, HandsOverWhatTheAnalysisFoundWithProgressThatOnlyRises) {
    TempFolder folder;
    const auto path = folder / "song.wav";
    ASSERT_TRUE(WriteSong(path, kWav16, 44100, 1, 30.0, Groove(SteadyBeats(120.0, 30.0))));
    AnalysisJob job(path);
    double last = 0.0;
    while (!job.Done()) {
        const double p = job.Progress();
        // Equal readings pass, since polling every millisecond can catch the worker between two
        // updates.
        EXPECT_GE(p, last);
        last = p;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(job.Progress(), 1.0);
    const AnalysisOutcome fromJob = job.TakeOutcome();
    const AnalysisOutcome direct = AnalyzeFile(path);
    ASSERT_TRUE(fromJob.Ok()) << fromJob.error;
    ASSERT_EQ(fromJob.result->beats.size(), direct.result->beats.size());
    for (std::size_t i = 0; i < direct.result->beats.size(); ++i)
        EXPECT_EQ(fromJob.result->beats[i].time, direct.result->beats[i].time) << i;
    EXPECT_FALSE(job.TakeOutcome().Ok()) << "the outcome is handed over once";
}

// What keeping the analysis costs (a cache entry's disk flushes) is paid on the worker, before the
// job is done; its error is handed over with the outcome.
TEST(AnalysisJob, KeepsTheAnalysisOnTheWorkerBeforeItIsDone) {
    TempFolder folder;
    const auto path = folder / "song.wav";
    ASSERT_TRUE(WriteSong(path, kWav16, 44100, 1, 20.0, Groove(SteadyBeats(120.0, 20.0))));
    const std::thread::id main = std::this_thread::get_id();
    // Starts as this thread's id, so the check below also fails if the callback never runs.
    std::thread::id keptOn = main;
    std::string kept;
    // The callback writes these locals by reference from the worker, so they are declared before
    // the job and read only after Done() returns true. The text it returns is the error that
    // KeepError() later reports.
    AnalysisJob job(path, [&](const std::string& json) {
        keptOn = std::this_thread::get_id();
        kept = json;
        return std::string("the disk is full");
    });
    while (!job.Done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(keptOn, main);
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(kept, job.Json());
    EXPECT_EQ(job.KeepError(), "the disk is full");
    const AnalysisOutcome out = job.TakeOutcome();
    // A failure to keep the result leaves the analysis itself successful.
    ASSERT_TRUE(out.Ok()) << out.error;
    std::string why;
    const std::optional<AnalysisResult> parsed = FromJson(kept, why);
    ASSERT_TRUE(parsed) << why;
    EXPECT_EQ(parsed->beats.size(), out.result->beats.size());
}

TEST(AnalysisJob, AFailureComesBackAsTheOutcomeAndIsNotKept) {
    TempFolder folder;
    bool keptAnything = false;
    // No such file is written to the folder, so the analysis fails; the callback would set the
    // flag if it were called all the same.
    AnalysisJob job(folder / "missing.wav", [&](const std::string&) {
        keptAnything = true;
        return std::string();
    });
    while (!job.Done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const AnalysisOutcome out = job.TakeOutcome();
    EXPECT_FALSE(out.Ok());
    EXPECT_NE(out.error.find("missing.wav"), std::string::npos) << out.error;
    EXPECT_FALSE(keptAnything);
    EXPECT_TRUE(job.Json().empty());
}

#if defined(__linux__)
int NiceOfThisThread() {
    // On Linux the nice value belongs to each thread, so passing a thread id reads that thread's
    // value alone.
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}

// The frame loop keeps its priority; only the thread that asks gives way.
TEST(AnalysisJob, TheWorkerRunsBelowTheThreadThatStartedIt) {
    const int mine = NiceOfThisThread();
    int worker = mine;
    // Runs on a short-lived thread because an unprivileged thread generally cannot lower its nice
    // value again, which would leave the test runner slowed. The join comes before worker is read.
    std::thread([&] {
        LowerThisThreadsPriority();
        worker = NiceOfThisThread();
    }).join();
    // A higher nice value means lower priority, and 19 is the ceiling: from 0 the worker lands on
    // 10, from 15 on 19 rather than 25.
    EXPECT_EQ(worker, std::min(mine + 10, 19));
    EXPECT_EQ(NiceOfThisThread(), mine);
}
#endif

}  // namespace
}  // namespace engine::analysis
