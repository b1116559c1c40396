#pragma once
// `tamsine chart AUDIO [-o CHART.json] [--difficulty D] [--analysis A.json]`: makes the level for
// a song and prints one line of figures that scripts can read.
#include <ostream>

namespace app {

// argv[0] is "chart". Returns the process exit code (0, or 2 for bad input).
int RunChartCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app
