#pragma once
// Where render tests leave their pictures for a person to look at; the folder exists once asked
// for, whichever test runs first.
#include <filesystem>
#include <system_error>

namespace engine::test {

inline std::filesystem::path OutputDir() {
#ifdef TAMSINE_TEST_OUTPUT_DIR
    const std::filesystem::path dir = TAMSINE_TEST_OUTPUT_DIR;
#else
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tamsine-render-tests";
#endif
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace engine::test
