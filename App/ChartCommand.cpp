/*
 * Turns one audio file, or a saved analysis of it, into a level and prints a line of figures about
 * it. RunChartCommand has Parse fill a ChartOptions, gets the analysis by reading JSON or by
 * decoding the audio, and generates the chart table from it. With -o, ChartJson builds the file's
 * text by hand and it is written before the figures are printed, so a failed write prints no
 * figures. Messages and warnings go to err, while the figures and the requested help go to out.
 */
#include "App/ChartCommand.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Chart/ChartFigures.h"
#include "Chart/ChartGenerator.h"
#include "Engine/analysis/AnalysisJson.h"
#include "Engine/analysis/AnalyzeFile.h"
#include "Engine/analysis/AtomicFile.h"

namespace app {

namespace {

// Also the exit code when the chart cannot be written or the out stream has failed.
constexpr int kBadInput = 2;

constexpr std::string_view kUsage =
    "usage: tamsine chart AUDIO [-o CHART.json] [--difficulty easy|normal|hard] [--analysis A.json]\n"
    "  Makes the level for AUDIO (normal unless --difficulty says otherwise) from its beat analysis\n"
    "  (analysed now, or read from A.json), writes its rows to CHART.json when -o is given, and\n"
    "  prints one line of figures.\n";

struct ChartOptions {
    std::string audio;
    std::optional<std::string> output;
    std::optional<std::string> analysis;
    game::ChartDifficulty difficulty = game::ChartDifficulty::Normal;
    bool help = false;
};

// Returns an error message, or an empty string when the options are good. A repeated option
// overwrites the earlier value, but a second audio name is an error.
std::string Parse(int argc, char** argv, ChartOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop doesn't
        // read it again as an option or audio name. On a missing or empty value i stays put and
        // the caller reports the error. A value may start with a dash: "-o -h" names a file "-h".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "-h" || arg == "--help") {
            // Parsing goes on after this, so "--help --bogus" is still an error and not a help
            // request.
            o.help = true;
        } else if (arg == "-o" || arg == "--output") {
            if (!value(v)) return "option -o needs a file name";
            o.output = v;
        } else if (arg == "--analysis") {
            if (!value(v)) return "option --analysis needs a file name";
            o.analysis = v;
        } else if (arg == "--difficulty") {
            if (!value(v)) return "option --difficulty needs easy, normal or hard";
            const auto d = game::ParseDifficulty(v);
            if (!d) return "option --difficulty needs easy, normal or hard, got '" + v + "'";
            o.difficulty = *d;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option '" + std::string(arg) + "'";
        } else if (!o.audio.empty()) {
            return "more than one audio file given";
        } else {
            o.audio = arg;
        }
    }
    // The audio name is required even with --analysis: the file isn't opened then, but its name
    // goes into the chart's "song" field.
    if (!o.help && o.audio.empty()) return "no audio file given";
    return {};
}

// points: the chart's point times when it presses between beats (then "beat" numbers a point).
std::string ChartJson(const game::LevelTable& table, game::ChartDifficulty d, const std::string& audio,
                      int analyserVersion, const std::vector<double>& points) {
    std::string text = "{\n  \"difficulty\": \"" + std::string(game::DifficultyName(d)) + "\",\n";
    std::string name = std::filesystem::path(audio).filename().string();
    std::string escaped;
    for (char c : name) {
        // Quotes and backslashes get a backslash in front, so a"b becomes a\"b, and control
        // characters are dropped. The unsigned cast keeps the bytes of UTF-8 names, which would
        // compare as negative where char is signed.
        if (c == '"' || c == '\\') escaped += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
    }
    text += "  \"song\": \"" + escaped + "\",\n";
    text += "  \"analyser_version\": " + std::to_string(analyserVersion) + ",\n";
    if (!points.empty()) {
        text += "  \"points\": [";
        for (std::size_t i = 0; i < points.size(); ++i) {
            char time[32];
            // The separator comes before each number, so none trails the last one. Sixteen times
            // go on a line: index 16 starts the second, index 32 the third.
            std::snprintf(time, sizeof time, "%s%.4f",
                          i == 0        ? ""
                          : i % 16 == 0 ? ",\n    "
                                        : ", ",
                          points[i]);
            text += time;
        }
        text += "],\n";
    }
    text += "  \"rows\": [";
    bool first = true;
    for (const auto& [key, info] : table) {
        char row[160];
        // Each row brings its own leading comma and newline, except that the first has no comma.
        std::snprintf(
            row, sizeof row, "%s\n    {\"beat\": %d, \"type\": \"%s\", \"angle\": %g, \"radius\": %g}",
            first ? "" : ",", key,
            info.bannerType == game::EffectBeats::BannerType::Disconnect ? "Disconnect" : "BannerStatic",
            static_cast<double>(info.angle), static_cast<double>(info.radius));
        text += row;
        first = false;
    }
    // An empty table closes the bracket at once, giving "rows": [] on one line.
    text += table.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

}  // namespace

int RunChartCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    namespace an = engine::analysis;
    ChartOptions o;
    const std::string problem = Parse(argc, argv, o);
    if (!problem.empty()) {
        err << "tamsine chart: " << problem << "\n" << kUsage;
        return kBadInput;
    }
    if (o.help) {
        out << kUsage;
        return 0;
    }
    std::optional<an::AnalysisResult> analysis;
    if (o.analysis) {
        std::ifstream in(*o.analysis, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        // If the file did not open, error stays empty and the message below ends after the file
        // name, without a colon and reason.
        if (in) analysis = an::FromJson(text.str(), error);
        if (!analysis) {
            err << "tamsine chart: cannot read the analysis '" << *o.analysis << "'"
                << (error.empty() ? "" : ": " + error) << "\n";
            return kBadInput;
        }
    } else {
        an::AnalysisOutcome outcome = an::AnalyzeFile(o.audio);
        if (!outcome.Ok()) {
            err << "tamsine chart: " << outcome.error << "\n";
            return kBadInput;
        }
        if (!outcome.warning.empty()) err << "tamsine chart: warning: " << outcome.warning << "\n";
        analysis = std::move(outcome.result);
    }
    // Both branches above return when they have no analysis, so it can be dereferenced from here
    // on.
    const game::LevelTable table = game::GenerateChart(*analysis, o.difficulty);
    if (o.output) {
        std::vector<double> points;
        // The times are written only when the grid's beat count differs from the analysis's own.
        // With 100 beats and a grid of 200, all 200 times go out; with 100 and 100, points stays
        // empty and ChartJson leaves the field out.
        if (const an::AnalysisResult grid = game::ChartGrid(*analysis, o.difficulty);
            grid.beats.size() != analysis->beats.size()) {
            for (const an::Beat& b : grid.beats)
                points.push_back(b.time);
        }
        std::string error;
        if (!an::WriteFileAtomically(
                *o.output, ChartJson(table, o.difficulty, o.audio, analysis->analyserVersion, points),
                error)) {
            err << "tamsine chart: " << error << "\n";
            return kBadInput;
        }
    }
    // The figures are measured against the analysis itself, not the grid, and are printed with or
    // without -o.
    out << game::FiguresLine(game::MeasureChart(table, *analysis, o.difficulty), o.difficulty) << "\n";
    return out ? 0 : kBadInput;
}

}  // namespace app
