#pragma once
// Helpers of the audio tests: sounds made in the test, written with libsndfile into a temp folder,
// and a world whose virtual device the test steps frame by frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/audio/PcmBuffer.h"
#include "Engine/audio/VirtualAudioDevice.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {

// A folder under the system temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Interleaved sine of `frames` frames; channel c is at amplitude amp / (c + 1).
std::vector<float> Sine(int64_t frames, int channels, int rate, double hz, float amp = 0.5f);
// Mono frames whose value names their index: frame i is 0.25 + 0.5 * i / frames.
std::vector<float> Ramp(int64_t frames);

// Writes samples with libsndfile; `format` is an SF_FORMAT_* major | subtype. False on failure.
bool WriteSound(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels,
                int rate, int format);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

double Rms(const std::vector<float>& samples, size_t first = 0, size_t count = SIZE_MAX);
// Sign changes of channel `channel` of interleaved samples.
int ZeroCrossings(const std::vector<float>& interleaved, int channels, int channel = 0);

// A device that says it calls back in real time (so the audio system smooths its clock and feeds
// streams from its decoder thread) but is called by the test, on a time base the test sets.
class ManualDevice final : public AudioDevice {
public:
    bool Open(const AudioFormat& wanted, AudioRenderer& r) override {
        _format = wanted;
        _renderer = &r;
        return true;
    }
    void Start() override {}
    void Close() override {}
    AudioFormat format() const override { return _format; }
    bool realtime() const override { return true; }
    double Now() const override { return now; }
    std::string name() const override { return "manual"; }
    // One callback at the present time; the time then moves on by the buffer's length.
    void Callback(float* out, int frames) {
        _renderer->Render(out, frames, now);
        now += static_cast<double>(frames) / _format.sampleRate;
    }
    double now = 100;

private:
    AudioRenderer* _renderer = nullptr;
    AudioFormat _format;
};

// A test world whose audio system renders by hand: Frame(n) runs one world frame (the sources'
// field changes reach the mixer, finished voices are swept) and then renders n frames of sound.
struct AudioWorld {
    AudioWorld();
    TestWorld tw;
    AudioSystem& audio;
    VirtualAudioDevice& device;

    // Runs one frame and renders `frames` frames; returns the rendered samples (stereo).
    const std::vector<float>& Frame(int64_t frames);
    AudioSource* MakeSource(const std::string& name = "Source");
    // A 48 kHz clip from samples, so that frames in equal frames out.
    std::shared_ptr<AudioClip> Clip(std::vector<float> samples, int channels = 1,
                                    const std::string& name = "clip");
};

}  // namespace engine::test
