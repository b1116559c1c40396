// JSON files of the persistence service, read back into records (a plain record, a list carrier,
// a dictionary carrier): any file loads as the record or as a default with one error line, and a
// loaded record saves and loads again to the same text.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Engine/persist/Application.h"
#include "Game/MusicAnalysisResult.h"
#include "ProjectBase/DataManager/JsonManager.h"
#include "ProjectBase/DataManager/Serialization.h"
#include "Tests/fuzz/FuzzWorld.h"

namespace {

// Saves `loaded` as "again", loads it back and aborts unless the text is the same. What is saved
// and read back depends only on the record's text, which is returned.
template <class T>
std::string CheckRoundTrip(T& loaded) {
    auto& files = game::JsonManager::Instance();
    files.SaveJson(loaded, "again");
    const std::string first = engine::ToJson(loaded);
    T reread = files.LoadJson<T>("again");
    if (engine::ToJson(reread) != first) std::abort();
    return first;
}

template <class T>
void RoundTrip(const std::string& name) {
    // Most inputs are no such record and load as the default, whose round trip is the same every
    // time: it is checked once, and an input that loads to the default's text is not saved again.
    static const std::string defaultText = [] {
        T fresh{};
        return CheckRoundTrip(fresh);
    }();
    T loaded = game::JsonManager::Instance().LoadJson<T>(name);
    if (engine::ToJson(loaded) == defaultText) return;
    CheckRoundTrip(loaded);
}

// The input file, opened once and rewritten in place for every input.
void WriteInput(const uint8_t* data, size_t size) {
    static const int fd = [] {
        const std::string path = (fuzz::ScratchFolder() / "input.json").string();
        const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (opened < 0) std::abort();
        return opened;
    }();
    if (::ftruncate(fd, 0) != 0) std::abort();
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::pwrite(fd, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0) std::abort();
        written += static_cast<size_t>(n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get();
    static const bool once = [] {
        engine::Application::SetPersistentDataPath(fuzz::ScratchFolder());
        return true;
    }();
    (void)once;
    WriteInput(data, size);
    RoundTrip<game::MusicAnalysisResult>("input");
    RoundTrip<game::Serialization<std::string>>("input");
    RoundTrip<game::Serialization<std::string, int>>("input");
    return 0;
}
