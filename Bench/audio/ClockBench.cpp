// The audio clock against the true play position, read once per 60 Hz frame, next to the plain
// count of frames handed to the device (which moves a whole buffer at each callback).
//
// Errors are split into a constant part and the rest. The constant part is the device's output
// latency (its queue), which no clock built on callbacks can see and which a game calibrates
// away; the rest ("jitter") is what the clock itself adds.
//
// Simulated: a 48 kHz converter with 256-frame buffers and a queue two buffers deep, its
// crystal 40 ppm off the timer; callbacks come late by a random scheduling delay (mean 0.4 ms,
// and 1 % of them 1 to 4 ms more), or, for a sound server, four buffers at a time; and a device
// paced by a timer, as SDL's dummy driver is.
// SDL: the same on a real SDL device thread (SDL_AUDIODRIVER, dummy unless set); there the true
// position is what the callbacks took, spread evenly between them.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Engine/audio/AudioClock.h"
#include "Engine/audio/Mixer.h"
#include "Engine/platform/sdl/SdlAudioDevice.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 256;

// Readings of one clock against the truth, in seconds.
struct Series {
    std::vector<double> value, truth;
    void Add(double v, double t) {
        value.push_back(v);
        truth.push_back(t);
    }
    // `brief`: only the jitter figures (for the alternative bandwidths).
    void Report(benchmark::State& state, const std::string& prefix, bool brief) const {
        const size_t n = value.size();
        if (n < 2) return;
        double mean = 0;
        for (size_t i = 0; i < n; ++i)
            mean += (value[i] - truth[i]) / static_cast<double>(n);
        double sumSq = 0, rawSq = 0, maxDev = 0, worstFrame = 0;
        int back = 0;
        for (size_t i = 0; i < n; ++i) {
            double e = value[i] - truth[i];
            rawSq += e * e;
            sumSq += (e - mean) * (e - mean);
            maxDev = std::max(maxDev, std::abs(e - mean));
            if (i > 0) {
                if (value[i] < value[i - 1]) ++back;
                worstFrame =
                    std::max(worstFrame, std::abs((value[i] - value[i - 1]) - (truth[i] - truth[i - 1])));
            }
        }
        state.counters[prefix + "jitter_rms_ms"] = std::sqrt(sumSq / static_cast<double>(n)) * 1e3;
        state.counters[prefix + "jitter_max_ms"] = maxDev * 1e3;
        if (brief) return;
        state.counters[prefix + "latency_ms"] = mean * 1e3;
        state.counters[prefix + "raw_rms_ms"] = std::sqrt(rawSq / static_cast<double>(n)) * 1e3;
        state.counters[prefix + "steps_back"] = back;
        // How far one frame's advance strays from the true advance over that frame.
        state.counters[prefix + "worst_frame_ms"] = worstFrame * 1e3;
    }
};

// Loop bandwidths compared side by side on the same callbacks; the first is the engine's.
constexpr double kBandwidths[] = {AudioClock::kBandwidthHz, 1.0, 2.0, 5.0};

std::string BandwidthPrefix(size_t i) {
    if (i == 0) return "smooth_";
    char text[32];
    std::snprintf(text, sizeof text, "bw%.1f_", kBandwidths[i]);
    return text;
}

// range(0): 0 = late callbacks, 1 = bursts of four, 2 = a device paced by a timer (no crystal of
// its own: it sleeps 5 ms, oversleeps a little and now and then stalls, never catching up), whose
// true position is what its callbacks took, spread evenly between them (as for SDL's dummy).
void BM_ClockSimulated(benchmark::State& state) {
    const int scenario = static_cast<int>(state.range(0));
    const int burst = scenario == 1 ? 4 : 1;
    const double seconds = 120;
    const double period = static_cast<double>(kBuffer) / kRate / (1 + 40e-6);
    constexpr size_t kClocks = std::size(kBandwidths);
    std::vector<Series> smooth(kClocks);
    Series naive;
    for (auto _ : state) {
        smooth.assign(kClocks, Series{});
        naive = {};
        std::vector<AudioClock> clocks(kClocks);
        for (size_t i = 0; i < kClocks; ++i)
            clocks[i].Reset(kRate, kBuffer, true, kBandwidths[i]);
        std::mt19937 rng(42);
        std::exponential_distribution<double> late(1.0 / 0.0004);
        std::exponential_distribution<double> oversleep(1.0 / 0.00012);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<double> arrival;
        for (int64_t k = 0; k * period < seconds + 1; ++k) {
            double t;
            if (scenario == 2) {
                t = k == 0 ? 0.0 : arrival.back() + 0.005 + oversleep(rng);
                if (unit(rng) < 0.005) t += 0.002 + 0.008 * unit(rng);
            } else {
                // Buffer k is asked for when the converter has room for it (a queue of burst + 1).
                t = static_cast<double>(k / burst * burst - burst) * period + late(rng);
                if (unit(rng) < 0.01) t += 1e-3 + 3e-3 * unit(rng);
                if (k > 0) t = std::max(t, arrival.back());
            }
            arrival.push_back(t);
        }
        size_t k = 0;
        for (double now = 0.003; now < seconds;) {
            if (arrival[k] <= now) {
                for (auto& c : clocks)
                    c.OnCallback(static_cast<int64_t>(k) * kBuffer, kBuffer, 0, false, arrival[k]);
                ++k;
                continue;
            }
            double heard = now / period * kBuffer / kRate;  // the converter's position, seconds
            if (scenario == 2)
                heard =
                    (static_cast<double>(k - 1) + (now - arrival[k - 1]) / (arrival[k] - arrival[k - 1])) *
                    kBuffer / kRate;
            if (now > 2.0) {  // once the loops have locked
                for (size_t i = 0; i < kClocks; ++i)
                    smooth[i].Add(clocks[i].Seconds(now), heard);
                naive.Add(static_cast<double>(k * kBuffer) / kRate, heard);
            }
            now += 1.0 / 60;
        }
    }
    for (size_t i = 0; i < kClocks; ++i)
        smooth[i].Report(state, BandwidthPrefix(i), i > 0);
    naive.Report(state, "naive_", false);
    const char* labels[] = {"late callbacks", "bursts of four", "timer-paced device"};
    state.SetLabel(labels[scenario]);
}
BENCHMARK(BM_ClockSimulated)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Records every callback of a real SDL device, renders through the mixer, and feeds the clocks
// of the other bandwidths with the same callbacks.
struct Recorder final : AudioRenderer {
    Mixer* mixer = nullptr;
    std::vector<AudioClock>* others = nullptr;
    std::vector<double> times;
    std::vector<int64_t> frames;
    std::atomic<size_t> count{0};
    int64_t handed = 0;
    void Render(float* out, int n, double timestamp) override {
        size_t i = count.load(std::memory_order_relaxed);
        if (i < times.size()) {
            times[i] = timestamp;
            frames[i] = handed;
            count.store(i + 1, std::memory_order_release);
        }
        for (auto& c : *others)
            c.OnCallback(handed, n, 0, false, timestamp);
        handed += n;
        mixer->Render(out, n, timestamp);
    }
};

// The true position of a device that only exists through its callbacks: it took each buffer at
// the moment of its callback and played it out evenly until the next one.
void BM_ClockSdl(benchmark::State& state) {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    const double seconds = 8;
    constexpr size_t kClocks = std::size(kBandwidths);
    std::vector<Series> smooth(kClocks);
    Series naive;
    AudioFormat got;
    std::string driver = "sdl";
    double callbackJitter = 0, framesPerSecond = 0;
    size_t callbacks = 0;
    for (auto _ : state) {
        SdlAudioDevice device;
        Recorder recorder;
        recorder.times.resize(400000);
        recorder.frames.resize(400000);
        if (!device.Open(AudioFormat{}, recorder)) {  // 48 kHz stereo, 256 frames
            state.SkipWithError("SDL audio did not open");
            return;
        }
        got = device.format();
        if (const char* d = SDL_GetCurrentAudioDriver()) driver = d;
        Mixer mixer(got.sampleRate, got.channels, got.bufferFrames, true);
        std::vector<AudioClock> others(kClocks - 1);
        for (size_t i = 1; i < kClocks; ++i)
            others[i - 1].Reset(got.sampleRate, got.bufferFrames, true, kBandwidths[i]);
        recorder.mixer = &mixer;
        recorder.others = &others;
        device.Start();
        struct Read {
            double now;
            double value[kClocks];
        };
        std::vector<Read> reads;
        reads.reserve(static_cast<size_t>(seconds * 60 + 10));
        const double start = device.Now();
        auto wake = std::chrono::steady_clock::now();
        while (device.Now() - start < seconds) {
            wake += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(wake);
            Read r{};
            r.now = device.Now();
            r.value[0] = mixer.clock().Seconds(r.now);
            for (size_t i = 1; i < kClocks; ++i)
                r.value[i] = others[i - 1].Seconds(r.now);
            reads.push_back(r);
        }
        device.Close();
        const size_t n = recorder.count.load(std::memory_order_acquire);
        callbacks = n;
        smooth.assign(kClocks, Series{});
        naive = {};
        size_t cb = 0;
        const double rate = got.sampleRate;
        for (const Read& r : reads) {
            while (cb < n && recorder.times[cb] <= r.now)
                ++cb;
            if (r.now - start < 1.5 || cb == 0 || cb >= n) continue;
            const size_t i = cb - 1;  // the last callback before the read
            double span = recorder.times[i + 1] - recorder.times[i];
            double played = static_cast<double>(recorder.frames[i]) +
                            (r.now - recorder.times[i]) / span *
                                static_cast<double>(recorder.frames[i + 1] - recorder.frames[i]);
            for (size_t c = 0; c < kClocks; ++c)
                smooth[c].Add(r.value[c], played / rate);
            naive.Add(static_cast<double>(recorder.frames[i] + got.bufferFrames) / rate, played / rate);
        }
        framesPerSecond = static_cast<double>(recorder.frames[n - 1] - recorder.frames[0]) /
                          (recorder.times[n - 1] - recorder.times[0]);
        double nominal = got.bufferFrames / framesPerSecond, sumDev = 0;
        for (size_t i = 1; i < n; ++i) {
            double dt = recorder.times[i] - recorder.times[i - 1] - nominal;
            sumDev += dt * dt;
        }
        callbackJitter = n > 1 ? std::sqrt(sumDev / static_cast<double>(n - 1)) : 0;
    }
    for (size_t i = 0; i < kClocks; ++i)
        smooth[i].Report(state, BandwidthPrefix(i), i > 0);
    naive.Report(state, "naive_", false);
    state.counters["callbacks"] = static_cast<double>(callbacks);
    state.counters["frames_per_s"] = framesPerSecond;
    state.counters["granted_rate"] = got.sampleRate;
    state.counters["granted_buffer"] = got.bufferFrames;
    state.counters["callback_jitter_ms"] = callbackJitter * 1e3;
    state.SetLabel(driver);
}
BENCHMARK(BM_ClockSdl)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
