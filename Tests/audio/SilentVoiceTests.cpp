// A voice turned all the way down is not mixed, yet keeps its place: turned up again it plays on
// from where a voice never turned down is, and it ends when that one ends.
#include <gtest/gtest.h>

#include "Tests/audio/AudioTestSupport.h"

namespace engine::test {
namespace {

struct Listener {
    AudioWorld aw;
    AudioSource* source = nullptr;
    explicit Listener(float volume) {
        source = aw.MakeSource();
        source->clip = aw.Clip(Ramp(4800));  // frame i's value names i
        source->SetVolume(volume);
        source->Play();
    }
};

TEST(SilentVoice, KeepsItsPlaceAndItsEndWhileTurnedDown) {
    Listener heard(1), muted(0);
    for (int i = 0; i < 5; ++i) {
        heard.aw.Frame(256);
        EXPECT_EQ(Rms(muted.aw.Frame(256)), 0.0);
    }
    muted.source->SetVolume(1);
    heard.aw.Frame(256);
    muted.aw.Frame(256);  // the level ramps up over this buffer
    EXPECT_EQ(muted.aw.Frame(256), heard.aw.Frame(256)) << "in step with the voice that was heard";

    muted.source->SetVolume(0);
    int frames = 0;
    while (heard.source->isPlaying() && frames < 10000) {
        heard.aw.Frame(64);
        muted.aw.Frame(64);
        EXPECT_EQ(muted.source->isPlaying(), heard.source->isPlaying()) << "after " << frames;
        frames += 64;
    }
    EXPECT_FALSE(muted.source->isPlaying());
}

}  // namespace
}  // namespace engine::test
