/*
 * Runs the analyze command from arguments to exit status. The arguments are parsed into an
 * Options, the audio is analysed while stderr is silenced, and the result is turned into JSON for
 * a file or the given output stream. A stage that fails returns at once, so no JSON is written
 * unless the whole analysis succeeded.
 */
#include "Engine/analysis/AnalyzeCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/analysis/AnalysisJson.h"
#include "Engine/analysis/AnalyzeFile.h"
#include "Engine/analysis/AtomicFile.h"

namespace engine::analysis {

namespace {

// Bad arguments, a failed analysis and a failed write share this status; only the text on err
// tells them apart.
constexpr int kUsageOrInputError = 2;

constexpr std::string_view kUsage =
    "usage: tamsine analyze AUDIO [-o OUT.json]\n"
    "  Writes the beat analysis of AUDIO (WAV, FLAC, Ogg Vorbis/Opus, MP3) as JSON\n"
    "  to OUT.json, or to standard output without -o.\n";

// The MP3 decoder under libsndfile prints its own resync notes on damaged input; the command
// promises one message, so the process's stderr is parked on /dev/null while a file is decoded.
class QuietStderr {
public:
    QuietStderr() {
        // Text buffered before the switch must still reach the real stderr.
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // Without a saved copy there would be no way back, so stderr then stays where it is.
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        // Flushed while still on /dev/null, or buffered decoder notes would appear after the
        // restore.
        std::fflush(stderr);
        if (_saved >= 0) {
            dup2(_saved, STDERR_FILENO);
            close(_saved);
        }
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

struct Options {
    std::string audio;
    std::optional<std::string> output;
    bool help = false;
};

// Returns an error message, or empty when the options are good.
std::string Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            // Parsing goes on after this, so "-h --bad" is still an error and not help.
            options.help = true;
        } else if (arg == "-o" || arg == "--output") {
            if (i + 1 >= argc) return "option " + std::string(arg) + " needs a file name";
            if (options.output) return "option -o given twice";
            // The next argument is taken whatever it looks like: "-o -x" writes to a file named
            // "-x".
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
    Options options;
    const std::string problem = Parse(argc, argv, options);
    if (!problem.empty()) {
        err << "tamsine analyze: " << problem << "\n" << kUsage;
        return kUsageOrInputError;
    }
    if (options.help) {
        out << kUsage;
        return 0;
    }

    AnalysisOutcome outcome;
    {
        // The inner scope restores stderr before any message of the command's own is written.
        const QuietStderr quiet;
        outcome = AnalyzeFile(options.audio);
    }
    if (!outcome.Ok()) {
        err << "tamsine analyze: " << outcome.error << "\n";
        return kUsageOrInputError;
    }
    const std::string json = ToJson(*outcome.result);
    if (!options.output) {
        out << json;
        // Flushing brings a full disk or similar write failure into the stream's state before the
        // status is chosen from it.
        out.flush();
        return out ? 0 : kUsageOrInputError;
    }
    std::string error;
    if (!WriteFileAtomically(*options.output, json, error)) {
        err << "tamsine analyze: " << error << "\n";
        return kUsageOrInputError;
    }
    return 0;
}

}  // namespace engine::analysis
