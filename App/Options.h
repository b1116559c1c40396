#pragma once
// The tamsine command line: parsed into plain values, with a clear message for bad input.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ClickAt {
    std::string button;  // the name of the button's scene object
    double at = 0;       // seconds of the unscaled clock since start
};

struct KeyAt {
    std::string key;  // a key name as the input state knows it: "space", "escape", "a", ...
    double at = 0;    // seconds of the unscaled clock since start
};

struct ScreenshotAt {
    double at = 0;
    std::string path;
};

// A scripted player that presses HIT at every target, Gaussian jitter around it.
struct TapAtBeats {
    double jitterMs = 0;            // standard deviation
    unsigned long long seed = 1;    // the same seed, the same presses
    double biasMs = 0;              // every press this much late (negative: early)
};

struct Options {
    bool headless = false;
    std::optional<std::string> scene;  // start here instead of build index 0
    std::optional<double> seconds;     // run length on the virtual clock
    int fps = 60;
    std::optional<unsigned long long> seed;
    std::vector<ClickAt> clicks;
    std::vector<KeyAt> keys;  // each pressed and released within one frame
    bool autoplay = false;
    bool verbose = false;  // a window run echoes every log line, not only warnings and errors
    std::optional<std::string> analysisPath;
    std::optional<std::string> songPath;
    std::optional<std::string> logPath;
    std::optional<std::string> dataPath;  // the persistent data folder instead of the per-user one
    std::vector<ScreenshotAt> screenshots;
    std::optional<std::string> difficulty;  // "easy", "normal" or "hard"; unset: normal
    std::optional<std::string> judge;  // "classic" or "precise", for this run
    std::optional<int> offsetMs;       // the audio offset for this run, -300..300
    std::optional<TapAtBeats> tapAtBeats;
    bool calibrate = false;            // start in the calibration screen
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
