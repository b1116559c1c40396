// JSON files of the persistence service, read back into records (a plain record, a list carrier,
// a dictionary carrier): any file loads as the record or as a default with one error line, and a
// loaded record saves and loads again to the same text.
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Engine/persist/Application.h"
#include "Game/MusicAnalysisResult.h"
#include "ProjectBase/DataManager/JsonManager.h"
#include "ProjectBase/DataManager/Serialization.h"
#include "Tests/fuzz/FuzzWorld.h"

namespace {

template <class T>
void RoundTrip(const std::string& name) {
    auto& files = game::JsonManager::Instance();
    T loaded = files.LoadJson<T>(name);
    files.SaveJson(loaded, "again");
    const std::string first = engine::ToJson(loaded);
    T reread = files.LoadJson<T>("again");
    if (engine::ToJson(reread) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get();
    static const bool once = [] {
        engine::Application::SetPersistentDataPath(fuzz::ScratchFolder());
        return true;
    }();
    (void)once;
    std::ofstream(fuzz::ScratchFolder() / "input.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    RoundTrip<game::MusicAnalysisResult>("input");
    RoundTrip<game::Serialization<std::string>>("input");
    RoundTrip<game::Serialization<std::string, int>>("input");
    return 0;
}
