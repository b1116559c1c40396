/*
 * Makes test sounds as interleaved floats, writes them with libsndfile into a temp folder, and
 * measures results by level and by sign changes. Sounds from Sine or Ramp become files through
 * WriteSound or in-memory clips, and Rms and ZeroCrossings then read decoded PCM or what
 * AudioWorld::Frame returns. Frame steps the world before it renders, so what a test changed on a
 * source reaches the mixer ahead of the sound.
 */
#include "Tests/audio/AudioTestSupport.h"

#include <sndfile.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <numbers>

#include "Engine/core/GameObject.h"

namespace engine::test {

namespace {
std::atomic<int> g_tempCount{0};
}

TempDir::TempDir() {
    // The process id keeps parallel test processes apart, the counter keeps folders within one
    // process apart.
    _path = std::filesystem::temp_directory_path() /
            ("tamsine-audio-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCount++));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(_path, ec);
}

std::vector<float> Sine(int64_t frames, int channels, int rate, double hz, float amp) {
    std::vector<float> out(static_cast<size_t>(frames * channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(i * channels + c)] =
                static_cast<float>(amp / (c + 1) * std::sin(2 * std::numbers::pi * hz * i / rate));
    return out;
}

std::vector<float> Ramp(int64_t frames) {
    std::vector<float> out(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i)
        out[static_cast<size_t>(i)] = 0.25f + 0.5f * static_cast<float>(i) / static_cast<float>(frames);
    return out;
}

bool WriteSound(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels,
                int rate, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    sf_count_t wrote = sf_writef_float(f, interleaved.data(), frames);
    // Closing completes the file, so it has to come before a test reads the bytes back.
    sf_close(f);
    return wrote == frames;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

double Rms(const std::vector<float>& samples, size_t first, size_t count) {
    // SIZE_MAX means "to the end" and is tested first because first + count would wrap: 10 +
    // SIZE_MAX is 9.
    size_t end = count == SIZE_MAX ? samples.size() : std::min(samples.size(), first + count);
    if (end <= first) return 0;
    double sum = 0;
    for (size_t i = first; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - first));
}

int ZeroCrossings(const std::vector<float>& interleaved, int channels, int channel) {
    int n = 0;
    float prev = 0;
    for (size_t i = static_cast<size_t>(channel); i < interleaved.size();
         i += static_cast<size_t>(channels)) {
        float v = interleaved[i];
        if (v == 0) continue;  // a sample exactly on zero is not a crossing of its own
        // The first non-zero sample only sets prev. The run 0.5, 0, -0.5 counts as one crossing,
        // since the zero leaves prev at 0.5.
        if (prev != 0 && (v > 0) != (prev > 0)) ++n;
        prev = v;
    }
    return n;
}

// The references bind to objects inside tw, so tw must stay declared before audio and device in
// the struct.
AudioWorld::AudioWorld() : audio(tw->Get<AudioSystem>()), device(*audio.virtualDevice()) {
    audio.pullVirtualDevice = false;
}

const std::vector<float>& AudioWorld::Frame(int64_t frames) {
    tw.Step(1);
    // Renders after the step; a caller that needs these samples past another Frame call should
    // copy them.
    device.RenderFrames(frames);
    return device.lastOutput();
}

AudioSource* AudioWorld::MakeSource(const std::string& name) {
    return tw->CreateGameObject(name)->AddComponent<AudioSource>();
}

std::shared_ptr<AudioClip> AudioWorld::Clip(std::vector<float> samples, int channels,
                                            const std::string& name) {
    return AudioClip::Create(name, std::move(samples), channels, 48000, 48000);
}

}  // namespace engine::test

// libsndfile 1.2.0 leaks its Vorbis header state when it refuses a cut Ogg file (the broken-file
// tests do that on purpose); the leak is inside the library, once per refused file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}
