// A song's analysis in the browser build: the page has one thread of its own, so the work goes
// to a Web Worker running the analyser's own module (App/web/AnalyserWorker.cpp). The file's
// bytes are posted to it; its progress and its outcome (the analysis as JSON) come back as
// messages, which the page hands to the job between two frames. Where the browser has no
// workers, the analysis runs here, in the constructor, as it would on one thread.
#include "Engine/analysis/AnalysisJob.h"

#include <emscripten.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "Engine/analysis/AnalysisJson.h"
#include "Engine/analysis/AnalyzeFile.h"

extern "C" {
int tamsine_analysis_start(int key, const char* path);
void tamsine_analysis_cancel(int key);
}

namespace engine::analysis {

namespace {

struct JobHooks {
    std::function<void(double)> progress;
    std::function<void(AnalysisOutcome)> done;
};

// The jobs the worker is working for, keyed by the job's address: the page's one table for the
// browser's callbacks, which arrive outside any frame. (The page drops the messages of a job
// that was cancelled, so a later job at the same address never sees them.)
std::unordered_map<int, JobHooks>& Jobs() {
    static std::unordered_map<int, JobHooks> jobs;
    return jobs;
}

int KeyOf(const AnalysisJob* job) {
    return static_cast<int>(reinterpret_cast<intptr_t>(job));
}

}  // namespace

AnalysisJob::AnalysisJob(std::filesystem::path audio, KeepAnalysis keep) {
    const int key = KeyOf(this);
    Jobs()[key] = JobHooks{[this](double f) {
                               if (f > _progress.load(std::memory_order_relaxed))
                                   _progress.store(f, std::memory_order_relaxed);
                           },
                           [this, keep](AnalysisOutcome outcome) {
                               _progress.store(1.0, std::memory_order_relaxed);
                               Finish(std::move(outcome), keep);
                           }};
    if (tamsine_analysis_start(key, audio.c_str())) return;
    Jobs().erase(key);
    Finish(AnalyzeFile(
               audio, [this](double f) { _progress.store(f, std::memory_order_relaxed); }, &_cancel),
           keep);
}

// The page has no other thread: the analysis is kept here, between two frames.
void AnalysisJob::Finish(AnalysisOutcome outcome, const KeepAnalysis& keep) {
    if (outcome.Ok()) {
        _json = ToJson(*outcome.result);
        if (keep) _keepError = keep(_json);
    }
    _outcome = std::move(outcome);
    _done.store(true, std::memory_order_release);
}

AnalysisJob::~AnalysisJob() {
    Cancel();
    if (Jobs().erase(KeyOf(this))) tamsine_analysis_cancel(KeyOf(this));
}

AnalysisOutcome AnalysisJob::TakeOutcome() {
    if (!Done()) return {};
    // Emptied as it is handed over: a moved-from outcome would still hold a result, with no beats.
    return std::exchange(_outcome, AnalysisOutcome{});
}

}  // namespace engine::analysis

extern "C" {

EMSCRIPTEN_KEEPALIVE void tamsine_web_analysis_progress(int key, double fraction) {
    auto& jobs = engine::analysis::Jobs();
    if (auto it = jobs.find(key); it != jobs.end()) it->second.progress(fraction);
}

// `json` is the analysis when `error` is empty. The job is told once and forgotten.
EMSCRIPTEN_KEEPALIVE void tamsine_web_analysis_done(int key, const char* json, const char* error,
                                                    const char* warning) {
    auto& jobs = engine::analysis::Jobs();
    auto it = jobs.find(key);
    if (it == jobs.end()) return;
    engine::analysis::AnalysisOutcome outcome;
    outcome.warning = warning ? warning : "";
    if (error && *error) {
        outcome.error = error;
    } else {
        std::string why;
        outcome.result = engine::analysis::FromJson(json ? json : "", why);
        if (!outcome.result) outcome.error = "the analyser's answer cannot be read: " + why;
    }
    auto done = std::move(it->second.done);
    jobs.erase(it);
    done(std::move(outcome));
}

}  // extern "C"
