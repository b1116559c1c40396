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
    bool Open(const AudioFormat& wanted, AudioRenderer& r) override {
        _format = wanted;
        _renderer = &r;
        return true;
    }
    void Start() override {
        _run = true;
        _thread = std::thread([this] {
            std::vector<float> buffer(static_cast<size_t>(_format.bufferFrames * _format.channels));
            while (_run.load()) {
                _renderer->Render(buffer.data(), _format.bufferFrames, Now());
                callbacks.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    void Close() override {
        _run = false;
        if (_thread.joinable()) _thread.join();
    }
    AudioFormat format() const override { return _format; }
    bool realtime() const override { return true; }
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    std::string name() const override { return "threaded"; }
    std::atomic<int> callbacks{0};

private:
    AudioFormat _format;
    AudioRenderer* _renderer = nullptr;
    std::thread _thread;
    std::atomic<bool> _run{false};
};

TEST(RealTimeDevice, MainThreadControlsVoicesWhileTheDeviceThreadMixes) {
    TempDir dir;
    ASSERT_TRUE(WriteSound(dir / "song.wav", Sine(48000 * 3, 2, 48000, 220), 2, 48000,
                           SF_FORMAT_WAV | SF_FORMAT_PCM_16));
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

// On a real device the clock reads between callbacks; a clip started then begins exactly where
// the clock stood, so the song's position and the clock agree to the frame.
TEST(RealTimeDevice, PlayStartsWhereTheClockStood) {
    struct Case {
        double readAt;   // buffers after the last callback
        int firstHeard;  // output frame of the next buffer that carries the clip's frame 0
        int clipStart;   // the clip frame heard first
    };
    for (Case c : {Case{0.5, 0, 128}, Case{1.5, 128, 0}}) {
        TestWorld tw;
        AudioSystem& audio = tw->Get<AudioSystem>();
        auto owned = std::make_unique<ManualDevice>();
        ManualDevice* device = owned.get();
        ASSERT_TRUE(audio.Open(std::move(owned)));
        std::vector<float> buffer(256 * 2);
        for (int i = 0; i < 20; ++i)
            device->Callback(buffer.data(), 256);
        const double period = 256.0 / 48000;
        device->now += (c.readAt - 1) * period;  // Callback already moved one buffer on

        auto ramp = Ramp(2000);
        AudioSource* source = tw->CreateGameObject("Music")->AddComponent<AudioSource>();
        source->clip = AudioClip::Create("ramp", ramp, 1, 48000, 48000);
        double start = AudioSettings::dspTime();
        EXPECT_NEAR(start * 48000, 19 * 256 + c.readAt * 256, 1e-6);
        source->Play();
        device->now = 100 + 20 * period;
        device->Callback(buffer.data(), 256);
        for (int i = 0; i < c.firstHeard; ++i)
            ASSERT_EQ(buffer[2 * i], 0.0f) << i;
        EXPECT_EQ(buffer[2 * c.firstHeard], ramp[c.clipStart]);
        // The song's position is the clock's reading less the start, to the frame.
        device->now = 100 + 21 * period;
        double musicTime = AudioSettings::dspTime() - start;
        EXPECT_NEAR(musicTime, source->time(), 0.5 / 48000);
    }
}

}  // namespace
}  // namespace engine::test
