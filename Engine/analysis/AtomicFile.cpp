#include "Engine/analysis/AtomicFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine::analysis {

bool WriteFileAtomically(const std::filesystem::path& target, const std::string& text, std::string& error) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Same folder, so that the rename stays on one file system; the pid keeps two writers apart.
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on a chain of string additions here.
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp";
    name += std::to_string(static_cast<long>(getpid()));
    const std::filesystem::path temp = folder / name;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write '" + temp.string() + "': " + std::strerror(errno);
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            error = "cannot write '" + temp.string() + "': " + std::strerror(errno);
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        error = "cannot write '" + target.string() + "': " + ec.message();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

}  // namespace engine::analysis
