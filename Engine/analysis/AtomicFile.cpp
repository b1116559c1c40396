#include "Engine/analysis/AtomicFile.h"

#include "Engine/persist/AtomicWrite.h"

namespace engine::analysis {

bool WriteFileAtomically(const std::filesystem::path& target, const std::string& text, std::string& error) {
    // A file the user named: the usual mode as the umask allows, not a private one.
    return atomic_write::Replace(target, text, atomic_write::kShared, error);
}

}  // namespace engine::analysis
