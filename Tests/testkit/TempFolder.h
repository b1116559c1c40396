#pragma once
// A fresh folder under the system temp directory, removed with everything in it at the end.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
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
    // Writes a file below the folder, making its folders.
    void Write(const std::string& relative, std::string_view text) const {
        auto file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
