#pragma once
// One song analysed on a worker thread, so the frame loop never waits for it: the main thread reads
// the progress and, once done, takes the outcome. Cancelling stops the work within one block of
// decoding; the destructor cancels and waits for the thread.
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "Engine/analysis/AnalysisResult.h"

namespace engine::analysis {

// Puts the calling thread below the frame loop's priority (ten nice steps lower, where threads can
// be niced on their own; elsewhere it does nothing). The worker calls it before it starts.
void LowerThisThreadsPriority();

// Keeps a finished analysis (writes a cache entry, say) where the work was done, so that a slow disk
// never holds a frame: called on the worker with the analysis JSON of a successful outcome, before
// Done(). Returns why it could not keep it, or "". It runs beside the frame loop, so it must not
// log or touch the world; the owner reports what it returned.
using KeepAnalysis = std::function<std::string(const std::string& json)>;

class AnalysisJob {
public:
    explicit AnalysisJob(std::filesystem::path audio, KeepAnalysis keep = {});
    ~AnalysisJob();
    AnalysisJob(const AnalysisJob&) = delete;
    AnalysisJob& operator=(const AnalysisJob&) = delete;

    // Fraction of the work done, 0..1, non-decreasing.
    double Progress() const { return _progress.load(std::memory_order_relaxed); }
    bool Done() const { return _done.load(std::memory_order_acquire); }
    void Cancel() { _cancel.store(true, std::memory_order_relaxed); }
    // The outcome, once Done(); moved out, so it is taken once.
    AnalysisOutcome TakeOutcome();
    // Once Done() with a successful outcome: its analysis JSON, made beside the frame loop, and what
    // keeping it returned. Empty before, and after a failure.
    const std::string& Json() const { return _json; }
    const std::string& KeepError() const { return _keepError; }

private:
    std::atomic<double> _progress{0.0};
    std::atomic<bool> _cancel{false};
    std::atomic<bool> _done{false};
    void Finish(AnalysisOutcome outcome, const KeepAnalysis& keep);

    // Written by the worker before _done, read by the owner after.
    AnalysisOutcome _outcome;
    std::string _json;
    std::string _keepError;
    std::thread _worker;
};

}  // namespace engine::analysis
