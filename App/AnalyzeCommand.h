#pragma once
// `tamsine analyze AUDIO [-o OUT.json]`: writes the beat analysis of one audio file as JSON.
#include <ostream>

namespace app {

// argv[0] is "analyze". Returns 0 on success, 2 on bad options or a file that cannot be analysed
// (one message on err, nothing written).
int RunAnalyzeCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app
