#include "App/Options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto res = std::from_chars(s.data(), end, out);
    return res.ec == std::errc() && res.ptr == end && std::isfinite(out);
}

template <class Int>
bool ParseInt(const std::string& s, Int& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto res = std::from_chars(s.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// "NAME@T": the last '@' splits the name from a time in seconds that is not negative.
bool ParseNameAt(const std::string& v, std::string& name, double& at) {
    auto sep = v.rfind('@');
    if (sep == std::string::npos || sep == 0 || !ParseDouble(v.substr(sep + 1), at) || at < 0) return false;
    name = v.substr(0, sep);
    return true;
}

}  // namespace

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
           "  --screenshot T:PATH  write a PNG of the frame at T seconds (repeatable)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "-h" || a == "--help") {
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
            if (!value(v) || !ParseInt(v, f) || f < 1 || f > 1000)
                return fail("--fps needs a whole number from 1 to 1000, got '" + v + "'");
            o.fps = f;
        } else if (a == "--seed") {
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
            auto colon = v.find(':');
            double t;
            if (colon == std::string::npos || colon + 1 >= v.size() || !ParseDouble(v.substr(0, colon), t) ||
                t < 0)
                return fail("--screenshot needs T:PATH with T a time in seconds, got '" + v + "'");
            o.screenshots.push_back({t, v.substr(colon + 1)});
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    return r;
}

}  // namespace app
