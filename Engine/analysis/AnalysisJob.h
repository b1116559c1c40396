#pragma once
// One song analysed on a worker thread, so the frame loop never waits for it: the main thread reads
// the progress and, once done, takes the outcome. Cancelling stops the work within one block of
// decoding; the destructor cancels and waits for the thread.
#include <atomic>
#include <filesystem>
#include <thread>

#include "Engine/analysis/AnalysisResult.h"

namespace engine::analysis {

class AnalysisJob {
public:
    explicit AnalysisJob(std::filesystem::path audio);
    ~AnalysisJob();
    AnalysisJob(const AnalysisJob&) = delete;
    AnalysisJob& operator=(const AnalysisJob&) = delete;

    // Fraction of the work done, 0..1, non-decreasing.
    double Progress() const { return _progress.load(std::memory_order_relaxed); }
    bool Done() const { return _done.load(std::memory_order_acquire); }
    void Cancel() { _cancel.store(true, std::memory_order_relaxed); }
    // The outcome, once Done(); moved out, so it is taken once.
    AnalysisOutcome TakeOutcome();

private:
    std::atomic<double> _progress{0.0};
    std::atomic<bool> _cancel{false};
    std::atomic<bool> _done{false};
    AnalysisOutcome _outcome;  // written by the worker before _done, read by the owner after
    std::thread _worker;
};

}  // namespace engine::analysis
