#pragma once
// Where render tests leave their pictures for a person to look at.
#include <filesystem>

namespace engine::test {

inline std::filesystem::path OutputDir() {
#ifdef TAMSINE_TEST_OUTPUT_DIR
    return TAMSINE_TEST_OUTPUT_DIR;
#else
    return std::filesystem::temp_directory_path() / "tamsine-render-tests";
#endif
}

}  // namespace engine::test
