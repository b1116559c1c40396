#include "Engine/platform/sdl/EmptyComposeTable.h"

#include <cstdlib>

namespace engine {

namespace {
constexpr const char* kVariable = "XCOMPOSEFILE";
}  // namespace

EmptyComposeTable::EmptyComposeTable() {
#if defined(__unix__)
    // An empty file reads as a table without sequences.
    _set = std::getenv(kVariable) == nullptr && setenv(kVariable, "/dev/null", 0) == 0;
#endif
}

EmptyComposeTable::~EmptyComposeTable() {
#if defined(__unix__)
    if (_set) unsetenv(kVariable);
#endif
}

}  // namespace engine
