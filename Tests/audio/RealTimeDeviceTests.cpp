// The mixer on a device thread of its own, as on the desktop: the main thread starts, stops and
// pauses sounds and reads the clock while callbacks run. Run under the thread sanitizer too.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Engine/audio/AudioListener.h"
#include "Engine/audio/AudioSettings.h"
#include "Tests/audio/AudioTestSupport.h"

namespace engine::test {
namespace {

// Calls the renderer from its own thread every half millisecond, faster than real time.
class ThreadedDevice final : public AudioDevice {
public:
    ~ThreadedDevice() override { Close(); }
    bool Open(const AudioDeviceSpec& wanted, AudioRenderer& r) override {
        _spec = wanted;
        _renderer = &r;
        return true;
    }
    void Start() override {
        _run = true;
        _thread = std::thread([this] {
            std::vector<float> buffer(static_cast<size_t>(_spec.bufferFrames * _spec.channels));
            while (_run.load()) {
                _renderer->Render(buffer.data(), _spec.bufferFrames, Now());
                callbacks.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    void Close() override {
        _run = false;
        if (_thread.joinable()) _thread.join();
    }
    AudioDeviceSpec spec() const override { return _spec; }
    bool realtime() const override { return true; }
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    std::string name() const override { return "threaded"; }
    std::atomic<int> callbacks{0};

private:
    AudioDeviceSpec _spec;
    AudioRenderer* _renderer = nullptr;
    std::thread _thread;
    std::atomic<bool> _run{false};
};

TEST(RealTimeDevice, MainThreadControlsVoicesWhileTheDeviceThreadMixes) {
    TempDir dir;
    ASSERT_TRUE(WriteSound(dir / "song.wav", Sine(48000 * 3, 2, 48000, 220), 2, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    TestWorld tw;
    AudioSystem& audio = tw->Get<AudioSystem>();
    auto owned = std::make_unique<ThreadedDevice>();
    ThreadedDevice* device = owned.get();
    ASSERT_TRUE(audio.Open(std::move(owned)));
    auto song = LoadAudioClip(OpenFileStream(dir / "song.wav"), "song", {48000, 1.0});  // streamed
    auto blip = AudioClip::Create("blip", std::vector<float>(600, 0.1f), 1, 48000, 48000);
    ASSERT_TRUE(song->streamed());

    AudioSource* music = tw->CreateGameObject("Music")->AddComponent<AudioSource>();
    AudioSource* effects = tw->CreateGameObject("Effects")->AddComponent<AudioSource>();
    music->clip = song;
    music->loop = true;
    music->Play();
    double last = AudioSettings::dspTime(), lastExcluding = 0;
    bool monotonic = true;
    for (int frame = 0; frame < 300; ++frame) {
        effects->PlayOneShot(blip);
        if (frame % 50 == 10) music->Pause();
        if (frame % 50 == 20) music->UnPause();
        if (frame % 70 == 30) AudioListener::SetPause(true);
        if (frame % 70 == 40) AudioListener::SetPause(false);
        if (frame == 150) music->Play();
        music->SetVolume(0.5f + 0.5f * static_cast<float>(frame % 2));
        tw.Step(1);
        double excluding = AudioSettings::dspTimeExcludingPause();
        double now = AudioSettings::dspTime();
        monotonic = monotonic && now >= last && excluding >= lastExcluding && excluding <= now;
        last = now;
        lastExcluding = excluding;
        (void)music->time();
        (void)effects->isPlaying();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_TRUE(monotonic);
    EXPECT_GT(device->callbacks.load(), 100);
    EXPECT_GT(last, 0.0);
    EXPECT_TRUE(music->isPlaying());

    music->Stop();
    effects->Stop();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.mixer().activeVoices() > 0 && std::chrono::steady_clock::now() < deadline) {
        tw.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
    tw.Step(1);
    EXPECT_EQ(audio.freeVoices(), Mixer::kVoices);
}

}  // namespace
}  // namespace engine::test
