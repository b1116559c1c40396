#include "Engine/analysis/AnalysisJob.h"

#include <utility>

#include "Engine/analysis/AnalyzeFile.h"

namespace engine::analysis {

AnalysisJob::AnalysisJob(std::filesystem::path audio) {
    _worker = std::thread([this, audio = std::move(audio)] {
        // AnalyzeFile turns every failure into an error; nothing leaves this thread as an exception.
        AnalysisOutcome outcome = AnalyzeFile(
            audio, [this](double f) { _progress.store(f, std::memory_order_relaxed); }, &_cancel);
        _outcome = std::move(outcome);
        _done.store(true, std::memory_order_release);
    });
}

AnalysisJob::~AnalysisJob() {
    Cancel();
    if (_worker.joinable()) _worker.join();
}

AnalysisOutcome AnalysisJob::TakeOutcome() {
    if (!Done()) return {};
    return std::move(_outcome);
}

}  // namespace engine::analysis
