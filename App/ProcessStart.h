#pragma once
// When this process began, for "start to first frame": main runs only after the dynamic
// loader has mapped and linked every library, which is a good part of a start.
#include <chrono>
#include <optional>
#include <string_view>

namespace app {

// The process's age from the kernel's scheduler statistics (/proc/self/schedstat: nanoseconds
// run on a CPU, nanoseconds waited for one, time slices): the first two summed. Before main a
// process only loads and links, with its libraries in the page cache, so it is never asleep and
// that sum is its age. Null when the text is not such a line.
std::optional<std::chrono::nanoseconds> AgeFromSchedStat(std::string_view text);

// Now on the steady clock, less the process's age read as above; now itself where the
// statistics cannot be read. Meant to be called first thing in main.
std::chrono::steady_clock::time_point ProcessStart();

}  // namespace app
