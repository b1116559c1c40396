// Heap held while a three-minute song streams (decoded and resampled ahead of the mixer) and
// plays through on the virtual device, next to the same song decoded in full. The heap is
// glibc's count of bytes in use, sampled every frame, so libsndfile's, the codec's and the
// resampler's buffers are in it too.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/audio/AudioSource.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/audio/ClipStream.h"
#include "Engine/audio/PcmBuffer.h"
#include "Engine/audio/VirtualAudioDevice.h"
#include "Engine/core/World.h"

namespace engine {
namespace {

double HeapMb() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// A three-minute stereo song at 44.1 kHz in Ogg Vorbis, made once per run.
std::filesystem::path SongFile() {
    static std::filesystem::path path;
    if (!path.empty()) return path;
    path = std::filesystem::temp_directory_path() /
           ("tamsine-bench-song-" + std::to_string(::getpid()) + ".ogg");
    const int rate = 44100, seconds = 180;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<float> block(static_cast<size_t>(rate) * 2);
    for (int s = 0; s < seconds && f; ++s) {
        for (int i = 0; i < rate; ++i) {
            double t = s + static_cast<double>(i) / rate;
            block[2 * i] = static_cast<float>(0.3 * std::sin(2 * M_PI * (220 + 20 * std::sin(t)) * t));
            block[2 * i + 1] =
                static_cast<float>(0.3 * std::sin(2 * M_PI * (330 + 15 * std::sin(1.3 * t)) * t));
        }
        sf_writef_float(f, block.data(), rate);
    }
    if (f) sf_close(f);
    return path;
}

struct Run {
    double loadMb = 0, peakMb = 0, seconds = 0, wall = 0, sampleBuffersMb = 0;
};

Run PlayThrough(const std::filesystem::path& file, double streamLongerThan) {
    Run run;
    World world;
    WorldScope scope(world);
    AudioSystem& audio = world.Get<AudioSystem>();
    double before = HeapMb();
    auto clip = LoadAudioClip(OpenFileStream(file), "song", {0, streamLongerThan});
    run.loadMb = HeapMb() - before;
    run.seconds = clip->length();
    if (clip->streamed())
        run.sampleBuffersMb = static_cast<double>(clip->stream()->bufferBytes()) / (1024.0 * 1024.0);
    else if (clip->pcm())
        run.sampleBuffersMb =
            static_cast<double>(clip->pcm()->samples.size() * sizeof(float)) / (1024.0 * 1024.0);
    AudioSource* source = world.CreateGameObject("Music")->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
    auto start = std::chrono::steady_clock::now();
    double peak = HeapMb();
    int frames = 0;
    while (source->isPlaying() && frames < 60 * 400) {
        world.Tick(1.0 / 60);
        peak = std::max(peak, HeapMb());
        ++frames;
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = peak - before;
    (void)audio;
    return run;
}

// range(0): 1 = streamed (the default for a song), 0 = decoded in full.
void BM_SongMemory(benchmark::State& state) {
    const bool streamed = state.range(0) == 1;
    std::filesystem::path file = SongFile();
    if (state.range(1) == 1) {
        file = std::filesystem::path(TAMSINE_ASSETS_DIR) / "Resources/Music/Song.ogg";
        if (!std::filesystem::exists(file)) {
            state.SkipWithError("no Song.ogg in the assets");
            return;
        }
    }
    Run run;
    for (auto _ : state)
        run = PlayThrough(file, streamed ? 20.0 : 1e9);
    state.counters["song_s"] = run.seconds;
    state.counters["heap_after_load_MB"] = run.loadMb;
    state.counters["heap_peak_MB"] = run.peakMb;
    state.counters["sample_buffers_MB"] = run.sampleBuffersMb;
    state.counters["x_realtime"] = run.seconds / run.wall;
    state.SetLabel(std::string(streamed ? "streamed" : "full decode") +
                   (state.range(1) == 1 ? ", Assets Song.ogg 48k" : ", generated 44.1k Ogg"));
}
BENCHMARK(BM_SongMemory)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
