// The analyser's module for the page's Web Worker (analyser-worker.js): one song file in, its
// beat analysis out, as messages to the page. The page's own thread keeps drawing frames while
// this works.
#include <emscripten.h>

#include <string>

#include "Engine/analysis/AnalysisJson.h"
#include "Engine/analysis/AnalyzeFile.h"

namespace {

// Progress goes to the page in steps of a percent: enough for the panel's bar.
constexpr double kProgressStep = 0.01;

void PostProgress(int seq, double fraction) {
    EM_ASM({ postMessage({seq : $0, progress : $1}); }, seq, fraction);
}

}  // namespace

extern "C" {

// Analyses the file at `path` in this worker's file system for the page's job `seq`, and posts
// {seq, progress} as it goes, then {seq, json, error, warning}.
EMSCRIPTEN_KEEPALIVE void tamsine_analyse(int seq, const char* path) {
    double told = 0;
    engine::analysis::AnalysisOutcome outcome = engine::analysis::AnalyzeFile(path, [&](double f) {
        if (f >= told + kProgressStep) {
            told = f;
            PostProgress(seq, f);
        }
    });
    const std::string json = outcome.result ? engine::analysis::ToJson(*outcome.result) : std::string();
    EM_ASM(
        {
            postMessage(
                {seq : $0, json : UTF8ToString($1), error : UTF8ToString($2), warning : UTF8ToString($3)});
        },
        seq, json.c_str(), outcome.error.c_str(), outcome.warning.c_str());
}

}  // extern "C"

int main() {
    return 0;
}
