#include "Engine/analysis/AnalysisJob.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "Engine/analysis/AnalysisJson.h"
#include "Engine/analysis/AnalyzeFile.h"

namespace engine::analysis {

namespace {

// The worker gives way to the frame loop: on a busy machine a thread at the same priority can hold
// the core the main thread wakes on for a whole time slice, and a frame then misses its display.
// Nice 10 leaves the main thread about ten times the worker's share of a core they contend for.
constexpr int kWorkerNice = 10;

}  // namespace

void LowerThisThreadsPriority() {
#if defined(__linux__)
    // On Linux a nice value set for a thread id holds for that thread alone. Failing to lower it
    // only costs smoothness, so the result is not checked.
    const auto self = static_cast<id_t>(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0) (void)::setpriority(PRIO_PROCESS, self, std::min(now + kWorkerNice, 19));
#endif
}

AnalysisJob::AnalysisJob(std::filesystem::path audio, KeepAnalysis keep) {
    _worker = std::thread([this, audio = std::move(audio), keep = std::move(keep)] {
        LowerThisThreadsPriority();
        // AnalyzeFile turns every failure into an error; nothing leaves this thread as an exception.
        AnalysisOutcome outcome = AnalyzeFile(
            audio,
            [this](double f) {
                _progress.store(f, std::memory_order_relaxed);
                // Between blocks: a main thread waiting for this core gets it now.
                std::this_thread::yield();
            },
            &_cancel);
        Finish(std::move(outcome), keep);
    });
}

void AnalysisJob::Finish(AnalysisOutcome outcome, const KeepAnalysis& keep) {
    // The edge of the worker thread: what keeping the analysis throws (a full disk in a library
    // call, memory) becomes its error instead of ending the program.
    try {
        if (outcome.Ok()) {
            _json = ToJson(*outcome.result);
            if (keep) _keepError = keep(_json);
        }
    } catch (const std::exception& e) {
        _keepError = e.what();
    } catch (...) {
        _keepError = "unexpected failure";
    }
    _outcome = std::move(outcome);
    _done.store(true, std::memory_order_release);
}

AnalysisJob::~AnalysisJob() {
    Cancel();
    if (_worker.joinable()) _worker.join();
}

AnalysisOutcome AnalysisJob::TakeOutcome() {
    if (!Done()) return {};
    // Emptied as it is handed over: a moved-from outcome would still hold a result, with no beats.
    return std::exchange(_outcome, AnalysisOutcome{});
}

}  // namespace engine::analysis
