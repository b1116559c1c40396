// Sources on the virtual device: what is heard, for how long, and what the main thread reads back.
#include <gtest/gtest.h>

#include "Engine/audio/AudioListener.h"
#include "Engine/audio/AudioSettings.h"
#include "Engine/audio/Register.h"
#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/GameObject.h"
#include "Tests/audio/AudioTestSupport.h"

namespace engine::test {
namespace {

// Left channel of interleaved stereo.
std::vector<float> Left(const std::vector<float>& stereo) {
    // Takes the samples at even indexes, so n stereo frames give n values and an index in the
    // result is a frame number.
    std::vector<float> out;
    for (size_t i = 0; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

bool AllZero(const std::vector<float>& v) {
    // The comparison is exact, so even a very faint remainder fails. An empty vector counts as
    // silent.
    return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; });
}

// The 1000 frames are pulled as 999 and 1 to pin the end to the exact frame: still playing one
// frame before it, finished right on it.
TEST(AudioSource, PlaysExactlyItsLengthInFrames) {
    AudioWorld aw;
    auto ramp = Ramp(1000);
    AudioSource* source = aw.MakeSource();
    source->clip = aw.Clip(ramp);
    source->Play();
    EXPECT_TRUE(source->isPlaying());  // at once, before the mixer has seen it

    auto first = Left(aw.Frame(999));
    EXPECT_TRUE(source->isPlaying());
    auto second = Left(aw.Frame(1));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    auto after = aw.Frame(500);

    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(first, ramp);  // every frame once, in order, at full volume
    EXPECT_TRUE(AllZero(after));
}

TEST(AudioSource, MonoClipFillsBothChannelsAndStereoKeepsThem) {
    AudioWorld aw;
    AudioSource* mono = aw.MakeSource("mono");
    mono->clip = aw.Clip({0.5f, -0.25f});
    mono->Play();
    // Two mono frames become four samples, each value written to left and right.
    EXPECT_EQ(aw.Frame(2), (std::vector<float>{0.5f, 0.5f, -0.25f, -0.25f}));
    AudioSource* stereo = aw.MakeSource("stereo");
    stereo->clip = aw.Clip({0.5f, -0.25f, 0.125f, 0.0625f}, 2);
    stereo->Play();
    // The mono clip ended with the previous two frames, so only the stereo clip is in this output.
    EXPECT_EQ(aw.Frame(2), (std::vector<float>{0.5f, -0.25f, 0.125f, 0.0625f}));
}

TEST(AudioSource, OneShotsMixOnTopOfTheMainClip) {
    AudioWorld aw;
    AudioSource* source = aw.MakeSource();
    source->clip = aw.Clip(std::vector<float>(4000, 0.25f));
    source->Play();
    // Moves the main clip off its start, so that a restart caused by a one-shot would show in
    // time().
    aw.Frame(100);
    auto hit = aw.Clip(std::vector<float>(50, 0.5f), 1, "hit");
    source->PlayOneShot(hit, 0.5f);
    source->PlayOneShot(hit);
    float timeBefore = source->time();
    auto mixed = Left(aw.Frame(100));

    // The first one-shot adds 0.5 * 0.5 = 0.25 and the second its full 0.5, on top of the clip's
    // 0.25, which makes 1.0 for the 50 frames they last.
    for (int i = 0; i < 50; ++i)
        ASSERT_FLOAT_EQ(mixed[i], 0.25f + 0.25f + 0.5f) << i;
    for (int i = 50; i < 100; ++i)
        ASSERT_FLOAT_EQ(mixed[i], 0.25f) << i;
    EXPECT_TRUE(source->isPlaying());
    // The one-shots neither restart nor move the main clip.
    EXPECT_FLOAT_EQ(source->time(), timeBefore + 100.0f / 48000);
}

TEST(AudioSource, OneShotAloneKeepsTheSourcePlayingUntilItEnds) {
    AudioWorld aw;
    AudioSource* source = aw.MakeSource();
    // No main clip is set, so isPlaying() can only be true here because of the one-shot.
    source->PlayOneShot(aw.Clip(std::vector<float>(300, 0.5f)));
    EXPECT_TRUE(source->isPlaying());
    aw.Frame(299);
    EXPECT_TRUE(source->isPlaying());
    aw.Frame(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, StopSilencesTheMainClipAndTheOneShots) {
    AudioWorld aw;
    AudioSource* source = aw.MakeSource();
    source->clip = aw.Clip(std::vector<float>(10000, 0.25f));
    source->Play();
    // Both sounds last 10000 frames and only 200 are pulled before Stop, so the silence that
    // follows cannot come from a clip running out.
    source->PlayOneShot(aw.Clip(std::vector<float>(10000, 0.25f)));
    aw.Frame(200);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(AllZero(aw.Frame(200)));
    EXPECT_EQ(aw.audio.mixer().activeVoices(), 0);
}

// The ramp makes lost or repeated frames visible. The 1000 frames before the pause and the 2000
// after it, joined together, must equal all 3000, although 700 silent frames passed in between.
TEST(AudioSource, PauseHoldsThePositionAndUnPauseGoesOnFromIt) {
    AudioWorld aw;
    auto ramp = Ramp(3000);
    AudioSource* source = aw.MakeSource();
    source->clip = aw.Clip(ramp);
    source->Play();
    auto heard = Left(aw.Frame(1000));
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(AllZero(aw.Frame(700)));
    EXPECT_FLOAT_EQ(source->time(), 1000.0f / 48000);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    auto rest = Left(aw.Frame(2000));
    heard.insert(heard.end(), rest.begin(), rest.end());
    EXPECT_EQ(heard, ramp);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, PlayAgainRestartsFromTheStartWithOneVoice) {
    AudioWorld aw;
    auto ramp = Ramp(2000);
    AudioSource* source = aw.MakeSource();
    source->clip = aw.Clip(ramp);
    source->Play();
    aw.Frame(500);
    // Twice in one frame, as a scene's entry does: the second start is the one heard.
    source->Play();
    source->Play();
    // If the old voice or the first of the two starts were still sounding, its samples would add
    // to the ramp and the exact comparison would fail. The 2000 frames also use up the clip, so no
    // voice may remain active afterwards.
    auto heard = Left(aw.Frame(2000));
    EXPECT_EQ(heard, ramp);
    EXPECT_EQ(aw.audio.mixer().activeVoices(), 0);
}

TEST(AudioSource, LoopingWrapsAndTurningLoopOffLetsThePassFinish) {
    AudioWorld aw;
    auto ramp = Ramp(300);
    AudioSource* source = aw.MakeSource();
    source->clip = aw.Clip(ramp);
    source->loop = true;
    source->Play();
    // 750 frames are two whole passes of 300 and half of a third, which is why time() then reads
    // 150 frames and not 750.
    auto heard = Left(aw.Frame(750));
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], ramp[i % 300]) << i;
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 150.0f / 48000);

    source->loop = false;  // a field: it reaches the mixer with the frame
    // 150 frames of the third pass are left. Pulling 149 and then 1 shows that the pass runs to
    // its last frame and does not wrap again.
    aw.Frame(149);
    EXPECT_TRUE(source->isPlaying());
    aw.Frame(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, VolumeAndMuteScaleWhatIsHeard) {
    AudioWorld aw;
    AudioSource* source = aw.MakeSource();
    // Set before Play, so the first sample is already at 0.5 * 0.5 = 0.25, with no ramp to wait
    // for.
    source->SetVolume(0.5f);
    source->clip = aw.Clip(std::vector<float>(20000, 0.5f));
    source->Play();
    EXPECT_FLOAT_EQ(Left(aw.Frame(10))[0], 0.25f);

    // Values above 1 are clamped, as the next line checks.
    source->SetVolume(2.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    auto ramped = Left(aw.Frame(256));  // a change ramps over one buffer, without a click
    // Halfway through the 256 frame ramp the level must lie strictly between the old 0.25 and the
    // new 0.5.
    EXPECT_GT(ramped[128], 0.25f);
    EXPECT_LT(ramped[128], 0.5f);
    EXPECT_FLOAT_EQ(Left(aw.Frame(10))[0], 0.5f);

    source->mute = true;
    // This output is dropped because it holds the ramp down to silence. Only the frames after it
    // must be exactly zero, and the voice keeps running while muted.
    aw.Frame(256);
    EXPECT_TRUE(AllZero(aw.Frame(100)));
    EXPECT_TRUE(source->isPlaying());
    source->mute = false;
    aw.Frame(256);
    EXPECT_FLOAT_EQ(Left(aw.Frame(10))[0], 0.5f);
}

TEST(AudioSource, GlobalPauseSilencesEverythingWhileTheClockRuns) {
    AudioWorld aw;
    auto ramp = Ramp(2000);
    AudioSource* a = aw.MakeSource("a");
    AudioSource* b = aw.MakeSource("b");
    a->clip = aw.Clip(ramp);
    b->clip = aw.Clip(std::vector<float>(5000, 0.125f));
    a->Play();
    b->Play();
    auto heard = Left(aw.Frame(800));
    // Source b is a constant 0.125, so subtracting it leaves source a's ramp. The subtraction
    // rounds, hence the later comparison with a tolerance and not for equality.
    for (size_t i = 0; i < heard.size(); ++i)
        heard[i] -= 0.125f;

    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    double dspBefore = AudioSettings::dspTime();
    double songBefore = AudioSettings::dspTimeExcludingPause();
    // 4800 frames are 0.1 s at 48 kHz. dspTime() moves on by that much while the excluding-pause
    // reading stays put.
    EXPECT_TRUE(AllZero(aw.Frame(4800)));
    EXPECT_NEAR(AudioSettings::dspTime(), dspBefore + 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTimeExcludingPause(), songBefore);
    EXPECT_TRUE(a->isPlaying());  // paused by the listener, not by the source
    EXPECT_FLOAT_EQ(a->time(), 800.0f / 48000);

    AudioListener::SetPause(false);
    auto rest = Left(aw.Frame(1200));
    for (size_t i = 0; i < rest.size(); ++i)
        heard.push_back(rest[i] - 0.125f);
    for (size_t i = 0; i < ramp.size(); ++i)
        ASSERT_NEAR(heard[i], ramp[i], 1e-6) << i;
    // The 1200 frames after the pause are 0.025 s. The full clock has also counted the pause, so
    // it stands at 0.1 + 0.025 = 0.125 s.
    EXPECT_NEAR(AudioSettings::dspTimeExcludingPause(), songBefore + 0.025, 1e-12);
    EXPECT_NEAR(AudioSettings::dspTime(), dspBefore + 0.125, 1e-12);
}

TEST(AudioSource, TheMusicClockFollowsTheSongThroughAPause) {
    // A clock read as "now minus the start" on the excluding-pause reading stays on the song.
    TestWorld tw;  // the system pulls its virtual device at the end of every frame
    // The result is not needed, but the system has to exist before the first step, since dspTime()
    // is expected to count every step from there on.
    tw->Get<AudioSystem>();
    auto clip = AudioClip::Create("song", Sine(48000 * 4, 1, 48000, 1), 1, 48000, 48000);
    AudioSource* source = tw->CreateGameObject("Music")->AddComponent<AudioSource>();
    source->clip = clip;
    tw.Step(7);
    // Read before Play with no step in between, so the clock difference and the source's position
    // start from the same frame.
    double start = AudioSettings::dspTimeExcludingPause();
    source->Play();
    tw.Step(30);
    AudioListener::SetPause(true);
    tw.Step(45);
    AudioListener::SetPause(false);
    tw.Step(20);
    // Of the steps after Play, 30 + 20 = 50 are heard and the 45 in the pause do not count.
    // dspTime() counts them all: 7 + 30 + 45 + 20 = 102.
    double musicTime = AudioSettings::dspTimeExcludingPause() - start;
    EXPECT_NEAR(musicTime, source->time(), 1e-6);
    EXPECT_NEAR(musicTime, 50.0 / 60, 1e-6);
    EXPECT_NEAR(AudioSettings::dspTime(), 102.0 / 60, 1e-6);
}

TEST(AudioSource, DestroyingOrDisablingTheSourceStopsItsVoices) {
    AudioWorld aw;
    auto longClip = aw.Clip(std::vector<float>(48000, 0.25f));
    AudioSource* destroyed = aw.MakeSource("destroyed");
    AudioSource* disabled = aw.MakeSource("disabled");
    AudioSource* deactivated = aw.MakeSource("deactivated");
    // Each source gets a main voice and a one-shot voice, which gives the six active voices
    // checked below. The clip lasts 48000 frames, so none ends by itself during the test.
    for (AudioSource* s : {destroyed, disabled, deactivated}) {
        s->clip = longClip;
        s->Play();
        s->PlayOneShot(longClip);
    }
    aw.Frame(100);
    EXPECT_EQ(aw.audio.mixer().activeVoices(), 6);

    // Three ways to stop a source: destroying its object, disabling the component and deactivating
    // its object. The destroyed pointer must not be used after this.
    Destroy(destroyed->gameObject());
    disabled->SetEnabled(false);
    deactivated->gameObject()->SetActive(false);
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_TRUE(AllZero(aw.Frame(100)));
    EXPECT_EQ(aw.audio.mixer().activeVoices(), 0);
    // The mixer's active count is checked straight after the silent frame, the system's count of
    // free voices only once another frame has run.
    aw.Frame(10);
    EXPECT_EQ(aw.audio.freeVoices(), Mixer::kVoices);
}

TEST(AudioSource, DisabledSourceRefusesToPlayAndPlayOnAwakeStartsOnEnable) {
    AudioWorld aw;
    GameObject* go = aw.tw->CreateGameObject("Jingle");
    // Deactivated before the component is added, so the source is not enabled at any point before
    // SetActive(true) below.
    go->SetActive(false);
    AudioSource* source = go->AddComponent<AudioSource>();
    source->clip = aw.Clip(std::vector<float>(1000, 0.25f));
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(aw.tw.CountLog("cannot play while disabled"), 1);

    // The refused Play above is not what starts the clip later. This flag, set while the object is
    // still inactive, takes effect when the object is activated.
    source->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSource, WithoutAClipNothingPlays) {
    AudioWorld aw;
    AudioSource* source = aw.MakeSource();
    source->Play();
    // Both calls are accepted quietly: a missing clip gives no sound and logs no error.
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(aw.tw.Errors().empty());
}

TEST(AudioSource, VoicesComeBackAfterUseAndAFullMixerDropsWithAWarning) {
    AudioWorld aw;
    AudioSource* source = aw.MakeSource();
    auto blip = aw.Clip(std::vector<float>(100, 0.01f));
    // Each round fills every voice and then runs the 100 frames a blip lasts. A voice that failed
    // to come back would leave the next round one short and log the warning.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < Mixer::kVoices; ++i)
            source->PlayOneShot(blip);
        aw.Frame(100);
    }
    EXPECT_EQ(aw.tw.CountLog("No free audio voice"), 0);
    // Three requests find no voice, yet only one warning is expected, so it is not logged per
    // dropped sound. The sum below holds kVoices blips, which shows that the extra ones are not
    // mixed in.
    for (int i = 0; i < Mixer::kVoices + 3; ++i)
        source->PlayOneShot(blip);
    EXPECT_EQ(aw.tw.CountLog("No free audio voice"), 1);
    EXPECT_NEAR(Left(aw.Frame(1))[0], 0.01f * Mixer::kVoices, 1e-5);
}

TEST(AudioSource, RegisteredWithItsEditorFields) {
    ComponentRegistry registry;
    RegisterAudioComponents(registry);
    const ComponentType* type = registry.FindByName("AudioSource");
    ASSERT_NE(type, nullptr);
    // Creates through the registry entry, as code that knows just the name would, and checks the
    // concrete type behind the base pointer.
    auto made = type->create();
    EXPECT_NE(dynamic_cast<AudioSource*>(made.get()), nullptr);
    EXPECT_STREQ(made->TypeName(), "AudioSource");
    EXPECT_NE(registry.FindByName("AudioListener"), nullptr);

    std::vector<std::string_view> names;
    ForEachFieldDesc<AudioSource>([&](auto field) { names.push_back(field.name); });
    // Comparing whole vectors fixes the order of the fields as well as their names.
    EXPECT_EQ(names,
              (std::vector<std::string_view>{"clip", "volume", "loop", "playOnAwake", "mute", "group"}));
}

TEST(AudioSource, AVolumeWrittenThroughItsFieldIsHeard) {
    AudioWorld aw;
    AudioSource* source = aw.MakeSource();
    source->clip = aw.Clip(std::vector<float>(20000, 0.5f));
    source->Play();
    // The visitor is instantiated for each field type, so the type test must be if constexpr: the
    // assignment would otherwise have to compile for the clip field too. Writing the field goes
    // round SetVolume, and the new value must still reach the voice that is already playing.
    ForEachField(*source, [](std::string_view name, auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
            if (name == "volume") value = 0.5f;
    });
    // Lets the volume ramp finish. After it the level is 0.5 * 0.5 = 0.25.
    aw.Frame(256);
    EXPECT_FLOAT_EQ(Left(aw.Frame(10))[0], 0.25f);
}

TEST(AudioSource, EachGroupFollowsItsOwnVolumeAlsoWhilePlaying) {
    AudioWorld aw;
    AudioSource* music = aw.MakeSource("music");
    music->group = AudioGroup::Music;
    music->clip = aw.Clip(std::vector<float>(40000, 0.5f));
    AudioSource* effect = aw.MakeSource("effect");
    effect->SetVolume(0.5f);
    aw.audio.SetGroupVolume(AudioGroup::Effects, 0.5f);
    music->Play();
    effect->PlayOneShot(aw.Clip(std::vector<float>(40000, 1.0f)), 0.5f);  // 1 * 0.5 * 0.5 * 0.5
    aw.Frame(256);
    EXPECT_FLOAT_EQ(Left(aw.Frame(10))[0], 0.5f + 0.125f);
    // A change reaches voices already playing, in the next frame, and only those of its group.
    aw.audio.SetGroupVolume(AudioGroup::Music, 0.2f);
    // Skips the ramp to the new music level, 0.5 * 0.2 = 0.1. The effect's 0.125 must not change.
    aw.Frame(256);
    EXPECT_FLOAT_EQ(Left(aw.Frame(10))[0], 0.1f + 0.125f);
    // With the effects group at zero only the music's 0.1 is left, although the one-shot still has
    // frames to play.
    aw.audio.SetGroupVolume(AudioGroup::Effects, 0);
    aw.Frame(256);
    EXPECT_FLOAT_EQ(Left(aw.Frame(10))[0], 0.1f);
}

}  // namespace
}  // namespace engine::test
