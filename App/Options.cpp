/*
 * Turns the argument list into an Options value or a one-line error message. ParseOptions walks
 * the arguments with one index, which its value helper also advances, and each branch checks a
 * value before storing it. The small parsers at the top accept a string only when all of it is a
 * number, so "60x" is refused instead of read as 60. The first bad argument ends the parse. A
 * single-valued option given twice keeps the later value, while clicks, keys and screenshots
 * accumulate.
 */
#include "App/Options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// Succeeds only when the number uses up the whole string: "1.5" passes, "1.5s" and " 1.5" do not.
// The isfinite test is needed because from_chars also reads "inf" and "nan". On failure out may
// already have been written, so callers use it only after true.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto res = std::from_chars(s.data(), end, out);
    return res.ec == std::errc() && res.ptr == end && std::isfinite(out);
}

// The type of out sets the range: a value that does not fit makes from_chars report an error, and
// an unsigned type refuses a minus sign.
template <class Int>
bool ParseInt(const std::string& s, Int& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto res = std::from_chars(s.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// "NAME@T": the last '@' splits the name from a time in seconds that is not negative.
bool ParseNameAt(const std::string& v, std::string& name, double& at) {
    // Splitting at the last '@' lets a name contain one: "a@b@2" gives the name "a@b" at 2
    // seconds. "@2" fails for want of a name, and "play@" because the time is empty.
    auto sep = v.rfind('@');
    if (sep == std::string::npos || sep == 0 || !ParseDouble(v.substr(sep + 1), at) || at < 0) return false;
    name = v.substr(0, sep);
    return true;
}

}  // namespace

// The ranges and defaults in this text are written by hand; the checks in ParseOptions and the
// defaults in Options have to be changed along with it.
const char* UsageText() {
    return "usage: tamsine [options]\n"
           "       tamsine analyze AUDIO [-o OUT.json]\n"
           "       tamsine chart AUDIO [-o CHART.json] [--difficulty easy|normal|hard]\n"
           "  --headless           run without a window on a virtual clock\n"
           "  --scene NAME         start in scene NAME instead of the first scene of the build\n"
           "  --seconds S          run length in seconds (headless)\n"
           "  --fps N              frames per second (default 60)\n"
           "  --seed N             seed of the random source\n"
           "  --click NAME@T       at T seconds, click the first active button named NAME (repeatable)\n"
           "  --key KEY@T          at T seconds, press and release the key KEY, e.g. space@2 (repeatable)\n"
           "  --autoplay           a bot presses HitBtn when an obstacle is in reach or a gap is open\n"
           "  --analysis PATH      play this beat analysis (JSON) in the game scene\n"
           "  --song PATH          play this song in the game scene\n"
           "  --difficulty D       easy, normal or hard: the level generated for the song at D (normal:\n"
           "                       the built-in song's own level)\n"
           "  --log PATH           write the log, one message per line, to PATH\n"
           "                       (a window run keeps it in tamsine.log in the data folder and shows\n"
           "                       warnings and errors only, unless --verbose)\n"
           "  --verbose            a window run shows every log line on the terminal too\n"
           "  --data DIR           keep saved data in DIR instead of the per-user folder\n"
           "  --screenshot T:PATH  write a PNG of the frame at T seconds (repeatable)\n"
           "  --judge MODE         judge presses by the classic or the precise rules (this run)\n"
           "  --offset MS          audio offset in ms, -300..300: presses are judged MS earlier (this run)\n"
           "  --tap-at-beats J[:S[:B]]  a scripted player presses HIT at every target, Gaussian\n"
           "                       jitter of J ms (seed S, default 1), B ms late on average (default 0)\n"
           "  --calibrate          start in the offset calibration screen\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of the result with the message set; whatever earlier arguments stored is
    // still in its options, so the error has to be tested first.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and steps past it, so the loop does not read it as
        // an option. A leading dash is no obstacle, which is what lets "--offset -20" work. At the
        // end of the list it returns false and leaves out alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Fresh for every argument, so a message about a missing value shows empty quotes and not
        // the previous option's value.
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--calibrate") {
            o.calibrate = true;
        } else if (a == "--judge") {
            if (!value(v) || (v != "classic" && v != "precise"))
                return fail("--judge needs classic or precise, got '" + v + "'");
            o.judge = v;
        } else if (a == "--offset") {
            int ms;
            if (!value(v) || !ParseInt(v, ms))
                return fail("--offset needs a whole number of ms, got '" + v + "'");
            // Checked apart from the parse so that a number out of range gets a message naming the
            // limits.
            if (ms < -300 || ms > 300)
                return fail("--offset must lie within -300..300 ms, got " + std::to_string(ms));
            o.offsetMs = ms;
        } else if (a == "--tap-at-beats") {
            if (!value(v)) return fail("--tap-at-beats needs JITTER_MS[:SEED[:BIAS_MS]]");
            TapAtBeats tap;
            std::vector<std::string> parts;
            // Splits at every colon and keeps empty pieces: "20:7:-5" gives three parts, "20"
            // gives one, and "20:" gives "20" and an empty part that the seed check then refuses.
            for (size_t from = 0;;) {
                const size_t colon = v.find(':', from);
                parts.push_back(
                    v.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
                if (colon == std::string::npos) break;
                from = colon + 1;
            }
            // The part count is tested before any part is indexed, and a part left out keeps the
            // default from TapAtBeats: "20" means seed 1 and bias 0. A leading '+' on the bias is
            // cut off because from_chars does not accept one, so "20:7:+5" gives a bias of 5.
            const bool good =
                parts.size() <= 3 && ParseDouble(parts[0], tap.jitterMs) && tap.jitterMs >= 0 &&
                (parts.size() < 2 || ParseInt(parts[1], tap.seed)) &&
                (parts.size() < 3 ||
                 (!parts[2].empty() &&
                  ParseDouble(parts[2].front() == '+' ? parts[2].substr(1) : parts[2], tap.biasMs)));
            if (!good)
                return fail("--tap-at-beats needs JITTER_MS[:SEED[:BIAS_MS]] with JITTER_MS >= 0, got '" + v +
                            "'");
            o.tapAtBeats = tap;
        } else if (a == "-h" || a == "--help") {
            // Only sets a flag; parsing goes on, so a bad argument after --help still produces an
            // error.
            o.help = true;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !ParseDouble(v, s) || s <= 0)
                return fail("--seconds needs a positive number, got '" + v + "'");
            o.seconds = s;
        } else if (a == "--fps") {
            int f;
            // The lower bound also keeps the frame step, 1 / fps, from dividing by zero.
            if (!value(v) || !ParseInt(v, f) || f < 1 || f > 1000)
                return fail("--fps needs a whole number from 1 to 1000, got '" + v + "'");
            o.fps = f;
        } else if (a == "--seed") {
            // Unsigned, so the parser refuses "-1" instead of wrapping it to a large seed.
            unsigned long long s;
            if (!value(v) || !ParseInt(v, s)) return fail("--seed needs a whole number, got '" + v + "'");
            o.seed = s;
        } else if (a == "--click") {
            ClickAt c;
            if (!value(v) || !ParseNameAt(v, c.button, c.at))
                return fail("--click needs NAME@T with T a time in seconds, got '" + v + "'");
            o.clicks.push_back(std::move(c));
        } else if (a == "--key") {
            KeyAt k;
            if (!value(v) || !ParseNameAt(v, k.key, k.at))
                return fail("--key needs KEY@T with T a time in seconds, got '" + v + "'");
            o.keys.push_back(std::move(k));
        } else if (a == "--analysis") {
            if (!value(v) || v.empty()) return fail("--analysis needs a path");
            o.analysisPath = v;
        } else if (a == "--song") {
            if (!value(v) || v.empty()) return fail("--song needs a path");
            o.songPath = v;
        } else if (a == "--difficulty") {
            if (!value(v) || (v != "easy" && v != "normal" && v != "hard"))
                return fail("--difficulty needs easy, normal or hard, got '" + v + "'");
            o.difficulty = v;
        } else if (a == "--log") {
            if (!value(v) || v.empty()) return fail("--log needs a path");
            o.logPath = v;
        } else if (a == "--data") {
            if (!value(v) || v.empty()) return fail("--data needs a folder");
            o.dataPath = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return fail("--screenshot needs T:PATH");
            // The first colon splits, so the path may hold more of them: "2:C:/a.png" is the frame
            // at 2 seconds written to "C:/a.png". Nothing after the colon is refused.
            auto colon = v.find(':');
            double t;
            if (colon == std::string::npos || colon + 1 >= v.size() || !ParseDouble(v.substr(0, colon), t) ||
                t < 0)
                return fail("--screenshot needs T:PATH with T a time in seconds, got '" + v + "'");
            o.screenshots.push_back({t, v.substr(colon + 1)});
        } else {
            // A stray word without dashes ends up here too, as no branch takes positional
            // arguments.
            return fail("unknown option '" + a + "'");
        }
    }
    return r;
}

}  // namespace app
