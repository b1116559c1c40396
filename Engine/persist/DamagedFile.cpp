/*
 * Moves an unreadable data file to a free name in its own folder, built from its stem, the local
 * time and its extension, and returns that name.
 */
#include "Engine/persist/DamagedFile.h"

#include <ctime>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::optional<fs::path> KeepDamagedFileAside(const fs::path& file, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string stem = file.stem().string() + ".damaged-" + stamp;
    const std::string ext = file.extension().string();
    std::error_code ec;
    // The first try has no number; a second call within the same second finds that name taken and
    // gets "-2", and so on up to "-999".
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = file.parent_path() / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext);
        if (fs::exists(aside, ec)) continue;
        fs::rename(file, aside, ec);
        if (ec) {
            error = "cannot rename '" + file.string() + "': " + ec.message();
            return std::nullopt;
        }
        return aside;
    }
    error = "no free name beside '" + file.string() + "'";
    return std::nullopt;
}

}  // namespace engine
