// The persistence services: an object of 100 values through the preference store (saved with a
// flush after every value, and loaded), the flushes alone, and a 1 MB JSON file saved and loaded.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "Engine/persist/Application.h"
#include "Engine/persist/PlayerPrefs.h"
#include "ProjectBase/DataManager/JsonManager.h"
#include "ProjectBase/DataManager/PPDataManager.h"
#include "ProjectBase/DataManager/Serialization.h"

namespace {

using namespace game;

// A folder of its own under the system temp directory, made the persistent data folder.
class BenchFolder {
public:
    BenchFolder() {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() / ("tamsine-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(_path);
        Application::SetPersistentDataPath(_path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// 100 values: 50 integers, 30 floats, 20 strings (and the three lists' counts).
struct Hundred {
    std::vector<int32_t> ints = std::vector<int32_t>(50);
    std::vector<float> floats = std::vector<float>(30);
    std::vector<std::string> names = std::vector<std::string>(20);
    static constexpr std::string_view kTypeName = "Hundred";
    static constexpr auto Fields() {
        return std::tuple{Field("ints", &Hundred::ints), Field("floats", &Hundred::floats),
                          Field("names", &Hundred::names)};
    }
    // Every value differs from the last round's, so every flush has something to write.
    void Fill(int round) {
        for (size_t i = 0; i < ints.size(); ++i)
            ints[i] = round * 1000 + static_cast<int32_t>(i);
        for (size_t i = 0; i < floats.size(); ++i)
            floats[i] = round + static_cast<float>(i) * 0.25f;
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = "name " + std::to_string(round) + "/" + std::to_string(i);
    }
};

// A save flushes once per value (100) and once more at the end of each of the three lists: 103
// flushes. The file is rewritten by the 100 that follow a changed value; the lists' own flushes
// find nothing new (the counts stay the same between rounds).
constexpr int kFlushCalls = 103;
constexpr int kFileWrites = 100;

void BM_PPDataSave100(benchmark::State& state) {
    BenchFolder folder;
    World world;
    WorldScope scope(world);
    Hundred h;
    int64_t writes = 0;  // the file writes seen by the flushes' rename step
    PlayerPrefs::Store().SetRenameFunction(
        [&writes](const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
            ++writes;
            return RenameFile(from, to, error);
        });
    int round = 0;
    for (auto _ : state) {
        h.Fill(++round);
        PPDataManager::Instance().SaveData(h, "Bench");
    }
    PlayerPrefs::Store().SetRenameFunction(RenameFile);
    state.counters["flush_calls"] = kFlushCalls;
    state.counters["file_writes"] =
        benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(folder.path() / "PlayerPrefs.json"));
}
BENCHMARK(BM_PPDataSave100)->Unit(benchmark::kMillisecond);

// The flushes of one save and nothing else (100 changed values, each followed by a flush that
// rewrites the file): the flushes' share of a save.
void BM_PPDataFlushesOnly(benchmark::State& state) {
    BenchFolder folder;
    World world;
    WorldScope scope(world);
    Hundred h;
    h.Fill(0);
    PPDataManager::Instance().SaveData(h, "Bench");  // the same keys as above
    PreferenceStore& store = PlayerPrefs::Store();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kFileWrites; ++i) {
            store.SetInt("Bench_Hundred_List_ints_0", round * kFileWrites + i);
            store.Save();
        }
        for (int i = kFileWrites; i < kFlushCalls; ++i)
            store.Save();
    }
}
BENCHMARK(BM_PPDataFlushesOnly)->Unit(benchmark::kMillisecond);

void BM_PPDataLoad100(benchmark::State& state) {
    BenchFolder folder;
    World world;
    WorldScope scope(world);
    Hundred h;
    h.Fill(1);
    PPDataManager::Instance().SaveData(h, "Bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(PPDataManager::Instance().LoadData<Hundred>("Bench"));
}
BENCHMARK(BM_PPDataLoad100)->Unit(benchmark::kMicrosecond);

struct Entry {
    int32_t id = 0;
    float score = 0;
    std::string label;
    bool done = false;
    static constexpr std::string_view kTypeName = "Entry";
    static constexpr auto Fields() {
        return std::tuple{Field("id", &Entry::id), Field("score", &Entry::score),
                          Field("label", &Entry::label), Field("done", &Entry::done)};
    }
};

// About 1 MB of pretty-printed JSON.
Serialization<Entry> Megabyte() {
    std::vector<Entry> list(7100);
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = {static_cast<int32_t>(i), static_cast<float>(i) * 0.5f, "entry number " + std::to_string(i),
                   i % 2 == 0};
    return Serialization<Entry>(std::move(list));
}

void BM_JsonSave1MB(benchmark::State& state) {
    BenchFolder folder;
    World world;
    WorldScope scope(world);
    Serialization<Entry> data = Megabyte();
    for (auto _ : state)
        JsonManager::Instance().SaveJson(data, "big");
    auto bytes = std::filesystem::file_size(folder.path() / "big.json");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JsonSave1MB)->Unit(benchmark::kMillisecond);

void BM_JsonLoad1MB(benchmark::State& state) {
    BenchFolder folder;
    World world;
    WorldScope scope(world);
    Serialization<Entry> data = Megabyte();
    JsonManager::Instance().SaveJson(data, "big");
    auto bytes = std::filesystem::file_size(folder.path() / "big.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonManager::Instance().LoadJson<Serialization<Entry>>("big"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JsonLoad1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
