#pragma once
// A fresh folder under the system temp directory, removed with everything in it at the end.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace engine::test {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        auto base = std::filesystem::temp_directory_path();
        do {
            _path = base / ("tamsine-test-" + std::to_string(rd()) + std::to_string(rd()));
        } while (std::filesystem::exists(_path));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
