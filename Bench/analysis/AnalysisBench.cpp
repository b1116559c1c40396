// Analysis cost per minute of audio and peak memory, for a 3-minute and a 60-minute song.
// The songs are synthetic grooves written as 44.1 kHz stereo FLAC into a temporary folder.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "Engine/analysis/AnalyzeFile.h"
#include "Tests/analysis/SyntheticSong.h"

namespace {

using namespace tamsine::testaudio;

constexpr int kRate = 44100;

// One folder for the whole run; songs are made once per length and removed at exit.
class SongFolder {
public:
    SongFolder() {
        std::random_device seed;
        _path = std::filesystem::temp_directory_path() / ("tamsine-analysis-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(_path);
    }
    ~SongFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    SongFolder(const SongFolder&) = delete;
    SongFolder& operator=(const SongFolder&) = delete;

    // A groove that drifts between 118 and 126 bpm, rendered as one 64-beat loop per tempo step and
    // written loop after loop, so that making an hour takes seconds and constant memory.
    const std::filesystem::path& Song(int minutes) {
        auto found = _songs.find(minutes);
        if (found != _songs.end()) return found->second;
        const std::filesystem::path path = _path / ("groove-" + std::to_string(minutes) + "min.flac");
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (file == nullptr) std::abort();
        std::map<int, std::vector<float>> loops;
        const auto total = static_cast<std::int64_t>(minutes) * 60 * kRate;
        std::vector<float> stereo;
        for (std::int64_t written = 0, step = 0; written < total; ++step) {
            const int bpm = 118 + static_cast<int>(step % 5) * 2;
            std::vector<float>& loop = loops[bpm];
            if (loop.empty()) {
                const double seconds = 64 * 60.0 / bpm;
                loop.resize(static_cast<std::size_t>(seconds * kRate));
                SongRenderer(kRate, Groove(SteadyBeats(bpm, seconds, 0.0))).Render(0, loop);
            }
            const auto count = static_cast<std::size_t>(
                std::min<std::int64_t>(total - written, static_cast<std::int64_t>(loop.size())));
            stereo.resize(2 * count);
            for (std::size_t i = 0; i < count; ++i)
                stereo[2 * i] = stereo[2 * i + 1] = loop[i];
            sf_writef_float(file, stereo.data(), static_cast<sf_count_t>(count));
            written += static_cast<std::int64_t>(count);
        }
        sf_close(file);
        return _songs.emplace(minutes, path).first->second;
    }

private:
    std::filesystem::path _path;
    std::map<int, std::filesystem::path> _songs;
};

SongFolder& Folder() {
    static SongFolder folder;
    return folder;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

constexpr const char* kChildFlag = "--analyse-one-song";

// Peak resident memory (MiB) of one analysis in a fresh process: this program started again with
// kChildFlag, so that neither the song generation nor earlier runs count.
double PeakRssOfOneAnalysis(const std::filesystem::path& song) {
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "bench_analysis", kChildFlag, song.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_AnalyzeSong(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    const std::filesystem::path& song = Folder().Song(minutes);
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        const engine::analysis::AnalysisOutcome out = engine::analysis::AnalyzeFile(song);
        cpu += CpuSeconds() - start;
        if (!out.Ok()) {
            state.SkipWithError(out.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(out.result->beats.data());
    }
    state.counters["cpu_s_per_audio_min"] = cpu / static_cast<double>(state.iterations()) / minutes;
    state.counters["peak_rss_MiB"] = PeakRssOfOneAnalysis(song);
}

BENCHMARK(BM_AnalyzeSong)->Arg(3)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kChildFlag)
        return engine::analysis::AnalyzeFile(argv[2]).Ok() ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
