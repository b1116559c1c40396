// The preference store's file: any content loads as a store (empty when unreadable, the file kept
// aside byte for byte); a store saves and reads back with the same keys.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/persist/PreferenceStore.h"
#include "Tests/fuzz/FuzzWorld.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get();  // its log takes the store's error lines
    const fs::path folder = fuzz::ScratchFolder();
    const fs::path file = folder / "prefs.json";
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input;
    engine::PreferenceStore store(file);
    // An unreadable file is moved aside, not lost. Each input's copy is removed again: thousands of
    // them in one folder would make every later name search slower.
    int aside = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path() == file) continue;
        if (ReadAll(e.path()) != input) std::abort();
        fs::remove(e.path());
        ++aside;
    }
    if (aside > 1 || (aside == 1 && store.size() != 0)) std::abort();
    store.SetInt("fuzz.touched", 1);
    if (!store.Save()) std::abort();
    engine::PreferenceStore again(file);
    if (again.size() != store.size() || again.GetInt("fuzz.touched") != 1) std::abort();
    return 0;
}
