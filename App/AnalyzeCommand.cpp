#include "App/AnalyzeCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/analysis/AnalysisJson.h"
#include "Engine/analysis/AnalyzeFile.h"
#include "Engine/analysis/AtomicFile.h"

namespace app {

namespace {

constexpr int kUsageOrInputError = 2;

constexpr std::string_view kUsage =
    "usage: tamsine analyze AUDIO [-o OUT.json]\n"
    "  Writes the beat analysis of AUDIO (WAV, FLAC, Ogg Vorbis/Opus, MP3) as JSON\n"
    "  to OUT.json, or to standard output without -o.\n";

// The MP3 decoder under libsndfile prints its own notes on damaged input. They are caught while a
// file is decoded: when the file is refused they become part of the one message that says why,
// and when it decodes they are passed on to standard error unchanged, so nothing is lost.
class CapturedStderr {
public:
    CapturedStderr() {
        std::fflush(stderr);
        _file = std::tmpfile();  // unnamed, so no one else can open it
        _saved = _file ? dup(STDERR_FILENO) : -1;
        if (_saved >= 0) dup2(fileno(_file), STDERR_FILENO);
    }
    ~CapturedStderr() {
        Release();
        if (_file) std::fclose(_file);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Puts standard error back and returns what was written to it meanwhile.
    std::string Release() {
        if (_saved < 0) return {};
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        _saved = -1;
        std::string text;
        std::rewind(_file);
        char buf[4096];
        size_t got = 0;
        while ((got = std::fread(buf, 1, sizeof buf, _file)) > 0 && text.size() < kKeep)
            text.append(buf, got);
        if (text.size() > kKeep) text.resize(kKeep);
        return text;
    }

private:
    static constexpr size_t kKeep = 64 * 1024;
    std::FILE* _file = nullptr;
    int _saved = -1;
};

// The decoder's notes as one line: its first few lines joined, trailing blanks dropped.
std::string OneLine(const std::string& notes) {
    std::string line;
    int lines = 0;
    size_t pos = 0;
    while (pos < notes.size() && lines < 3) {
        size_t end = notes.find('\n', pos);
        if (end == std::string::npos) end = notes.size();
        std::string part = notes.substr(pos, end - pos);
        while (!part.empty() && (part.back() == '\r' || part.back() == ' '))
            part.pop_back();
        if (!part.empty()) {
            if (!line.empty()) line += "; ";
            line += part;
            ++lines;
        }
        pos = end + 1;
    }
    return line;
}

struct AnalyzeOptions {
    std::string audio;
    std::optional<std::string> output;
    bool help = false;
};

// Returns an error message, or empty when the options are good.
std::string Parse(int argc, char** argv, AnalyzeOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "-o" || arg == "--output") {
            if (i + 1 >= argc) return "option " + std::string(arg) + " needs a file name";
            if (options.output) return "option -o given twice";
            options.output = argv[++i];
            if (options.output->empty()) return "option -o needs a file name";
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option '" + std::string(arg) + "'";
        } else if (!options.audio.empty()) {
            return "more than one audio file given ('" + options.audio + "', '" + std::string(arg) + "')";
        } else {
            options.audio = arg;
        }
    }
    if (!options.help && options.audio.empty()) return "no audio file given";
    return {};
}

}  // namespace

int RunAnalyzeCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    AnalyzeOptions options;
    const std::string problem = Parse(argc, argv, options);
    if (!problem.empty()) {
        err << "tamsine analyze: " << problem << "\n" << kUsage;
        return kUsageOrInputError;
    }
    if (options.help) {
        out << kUsage;
        return 0;
    }

    engine::analysis::AnalysisOutcome outcome;
    std::string notes;
    {
        CapturedStderr capture;
        outcome = engine::analysis::AnalyzeFile(options.audio);
        notes = capture.Release();
    }
    if (!outcome.Ok()) {
        const std::string decoder = OneLine(notes);
        err << "tamsine analyze: " << outcome.error << (decoder.empty() ? "" : " (decoder: " + decoder + ")")
            << "\n";
        return kUsageOrInputError;
    }
    err << notes;
    if (!outcome.warning.empty()) err << "tamsine analyze: warning: " << outcome.warning << "\n";
    const std::string json = engine::analysis::ToJson(*outcome.result);
    if (!options.output) {
        out << json;
        out.flush();
        return out ? 0 : kUsageOrInputError;
    }
    std::string error;
    if (!engine::analysis::WriteFileAtomically(*options.output, json, error)) {
        err << "tamsine analyze: " << error << "\n";
        return kUsageOrInputError;
    }
    return 0;
}

}  // namespace app
