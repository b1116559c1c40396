// The preference store's file: any content loads as a store (empty when unreadable); a store
// saves and reads back with the same keys.
#include <cstdlib>
#include <fstream>

#include "Engine/persist/PreferenceStore.h"
#include "Tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get();  // its log takes the store's error lines
    const auto file = fuzz::ScratchFolder() / "prefs.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::PreferenceStore store(file);
    store.SetInt("fuzz.touched", 1);
    if (!store.Save()) std::abort();
    engine::PreferenceStore again(file);
    if (again.size() != store.size() || again.GetInt("fuzz.touched") != 1) std::abort();
    return 0;
}
