// The command line: arguments are the input split at zero bytes. Every line is parsed or refused
// with a message, and a parsed one holds only values that the runners can use.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "App/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty() || args.empty()) args.push_back(current);
    const app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) return 0;
    const app::Options& o = parsed.options;
    if (o.fps < 1) std::abort();
    if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds >= 0)) std::abort();
    for (const auto& c : o.clicks)
        if (!std::isfinite(c.at) || c.button.empty()) std::abort();
    for (const auto& s : o.screenshots)
        if (!std::isfinite(s.at) || s.path.empty()) std::abort();
    return 0;
}
