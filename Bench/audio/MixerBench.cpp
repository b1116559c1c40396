// The mixer's cost for one device buffer: 256 frames at 48 kHz is 5.33 ms of sound, and the
// mixer should take well under 5 % of that on the device thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Engine/audio/AudioClip.h"
#include "Engine/audio/Mixer.h"
#include "Engine/audio/PcmBuffer.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 256;
constexpr double kBufferSeconds = static_cast<double>(kBuffer) / kRate;

std::vector<std::shared_ptr<AudioClip>> MakeClips(int count) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < count; ++i) {
        int channels = 1 + i % 2;
        int frames = kRate / 2 + i * 997;  // different lengths, so loops wrap at different moments
        std::vector<float> s(static_cast<size_t>(frames * channels));
        for (size_t j = 0; j < s.size(); ++j)
            s[j] = 0.2f * std::sin(0.01f * static_cast<float>(j) * (1 + i));
        clips.push_back(AudioClip::Create("voice" + std::to_string(i), std::move(s), channels, kRate, kRate));
    }
    return clips;
}

// Renders one 256-frame stereo buffer with N looping voices; every 8th buffer changes every
// voice's volume, so the gain ramps are part of the cost.
void BM_MixerBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    auto clips = MakeClips(voices);
    Mixer mixer(kRate, 2, kBuffer, true);
    for (int i = 0; i < voices; ++i) {
        MixerCommand c;
        c.type = MixerCommand::Type::Play;
        c.slot = i;
        c.generation = 1;
        c.gain = 0.5f;
        c.flag = true;
        c.pcm = clips[i]->pcm().get();
        mixer.Submit(c);
    }
    std::vector<float> out(kBuffer * 2);
    double t = 0;
    mixer.Render(out.data(), kBuffer, t);
    int64_t n = 0;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (++n % 8 == 0)
            for (int i = 0; i < voices; ++i) {
                MixerCommand c;
                c.type = MixerCommand::Type::SetGain;
                c.slot = i;
                c.generation = 1;
                c.gain = (n / 8) % 2 ? 0.25f : 0.5f;
                mixer.Submit(c);
            }
        t += kBufferSeconds;
        mixer.Render(out.data(), kBuffer, t);
        benchmark::DoNotOptimize(out.data());
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (mixer.activeVoices() != voices) state.SkipWithError("voices stopped");
    // Share of the buffer's 5.33 ms spent mixing, in percent.
    state.counters["pct_of_buffer"] =
        100.0 * elapsed / (static_cast<double>(state.iterations()) * kBufferSeconds);
}
BENCHMARK(BM_MixerBuffer)->Arg(32)->Arg(64)->UseRealTime();

}  // namespace
}  // namespace engine
