/*
 * Sums a fixed set of voices into the device's buffer, one callback at a time. Render first
 * empties the command queue through Apply, which starts, stops or adjusts voices, then lets
 * MixVoice advance each unpaused voice and add its samples through MixSpan. State goes back
 * through atomics: a slot's position while it plays, and its finished generation once Finish has
 * run. The generation that a Play command carries tells successive uses of a slot apart, so late
 * commands and reads about a replaced voice are ignored.
 */
#include "Engine/audio/Mixer.h"

#include <algorithm>

#include "Engine/audio/ClipStream.h"
#include "Engine/audio/PcmBuffer.h"

namespace engine {

namespace {
constexpr int kGenerationShift = 44;
constexpr uint64_t kPositionMask = (uint64_t{1} << kGenerationShift) - 1;
constexpr uint32_t kGenerationMask = (1u << (64 - kGenerationShift)) - 1;

// Generation and position share one word, so a reader gets both from a single atomic load and
// cannot pair a new voice with an old position. Generation 3 at frame 800 packs as 3 << 44 | 800;
// generations compare modulo 2^20.
uint64_t PackPosition(uint32_t generation, int64_t pos) {
    return (static_cast<uint64_t>(generation & kGenerationMask) << kGenerationShift) |
           (static_cast<uint64_t>(pos) & kPositionMask);
}
}  // namespace

Mixer::Mixer(int sampleRate, int channels, int bufferFrames, bool smoothClock)
    : _rate(std::max(1, sampleRate)), _channels(std::max(1, channels)) {
    _clock.Reset(_rate, bufferFrames, smoothClock);
}

void Mixer::SetFinishedGenerations(const std::array<uint32_t, kVoices>& generations) {
    for (int i = 0; i < kVoices; ++i)
        _finished[i].store(generations[i], std::memory_order_release);
}

int64_t Mixer::Position(int slot, uint32_t generation) const {
    uint64_t packed = _position[slot].load(std::memory_order_acquire);
    if ((packed >> kGenerationShift) != (generation & kGenerationMask)) return -1;
    return static_cast<int64_t>(packed & kPositionMask);
}

// Drops the voice's sources before the release store, so a main thread that reads this generation
// as finished knows the voice no longer holds its clip. A call on an ended voice does nothing.
void Mixer::Finish(int slot) {
    Voice& v = _voices[slot];
    if (!v.active) return;
    v.active = false;
    if (v.stream && v.stream->boundSlot == slot) v.stream->EndVoice();
    v.stream = nullptr;
    v.pcm = nullptr;
    _finished[slot].store(v.generation, std::memory_order_release);
}

void Mixer::Apply(const MixerCommand& c) {
    using T = MixerCommand::Type;
    if (c.type == T::SetGlobalPause) {
        _globalPause = c.flag;
        return;
    }
    if (c.type == T::SetMasterGain) {
        _master = c.gain;
        return;
    }
    if (c.slot < 0 || c.slot >= kVoices) return;
    Voice& v = _voices[c.slot];
    if (c.type == T::Play) {
        // Must come before the reset: it needs the old stream pointer to end that voice and the
        // old generation to report.
        Finish(c.slot);
        v = Voice{};
        v.generation = c.generation;
        v.gain = c.gain;
        v.current = c.gain * _master;  // a voice starts at its level; only changes ramp
        v.loop = c.flag;
        if (c.pcm) {
            v.pcm = c.pcm;
            v.channels = c.pcm->channels;
            v.length = c.pcm->frames();
        } else if (c.stream) {
            ClipStream* s = c.stream;
            // A stream serves one voice, so its voice in another slot ends first; once boundSlot
            // has changed, Finish would no longer match that slot and would skip EndVoice.
            if (s->boundSlot >= 0 && s->boundSlot != c.slot) Finish(s->boundSlot);
            s->boundSlot = c.slot;
            v.stream = s;
            v.channels = s->channels();
            v.length = s->length();
            v.epoch = s->StartVoice();
        } else if (c.silentFrames > 0) {
            v.length = c.silentFrames;  // plays out with its position and end, and no samples
        } else {
            _finished[c.slot].store(c.generation, std::memory_order_release);
            return;
        }
        v.active = true;
        // Frames this buffer starts past the moment asked for are skipped; frames before it
        // (a clock reading ahead of the frames handed over) wait as silence.
        if (c.alignFrame >= 0 && !_globalPause)
            v.pos = std::clamp<int64_t>(_rendered - c.alignFrame, -kMaxAlignSkip, kMaxAlignSkip);
        // Render publishes again after mixing, but a voice that ends within its first buffer is
        // left with this value.
        _position[c.slot].store(PackPosition(v.generation, std::max<int64_t>(0, v.pos)),
                                std::memory_order_release);
        return;
    }
    // A command for generation 5 is dropped once the slot plays generation 6, or once 5 has ended.
    if (!v.active || v.generation != c.generation) return;
    switch (c.type) {
        case T::Stop:
            Finish(c.slot);
            break;
        case T::Pause:
            v.paused = true;
            break;
        case T::Resume:
            v.paused = false;
            break;
        case T::SetGain:
            v.gain = c.gain;
            break;
        case T::SetLoop:
            v.loop = c.flag;
            break;
        default:
            break;
    }
}

// Adds to what the buffer holds, which is how voices sum; Render clears it once beforehand. The
// gain moves by `step` after each frame.
void Mixer::MixSpan(const float* src, int srcChannels, float* out, int frames, float g, float step) {
    if (_channels == 1) {
        if (srcChannels == 1) {
            for (int i = 0; i < frames; ++i, g += step)
                out[i] += src[i] * g;
        } else {
            for (int i = 0; i < frames; ++i, g += step)
                out[i] += 0.5f * (src[2 * i] + src[2 * i + 1]) * g;
        }
        return;
    }
    // Two or more output channels: the clip goes to the first two.
    const int stride = _channels;
    if (srcChannels == 1) {
        for (int i = 0; i < frames; ++i, g += step) {
            float s = src[i] * g;
            out[i * stride] += s;
            out[i * stride + 1] += s;
        }
    } else {
        for (int i = 0; i < frames; ++i, g += step) {
            out[i * stride] += src[2 * i] * g;
            out[i * stride + 1] += src[2 * i + 1] * g;
        }
    }
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const int slot = static_cast<int>(&v - _voices);
    const float target = v.gain * _master;
    // Going from 1 to 0.52 over 480 frames gives a step of -0.001; a span starting 100 frames in
    // begins at gain 0.9, so the ramp stays continuous across loop and block boundaries.
    const float step = (target - v.current) / static_cast<float>(frames);
    // A voice turned all the way down keeps its place and its end but adds nothing.
    const bool silent = v.current == 0 && target == 0;
    int done = 0;
    // A voice due at frame 48100 in a buffer that begins at 48000 got position -100 in Apply:
    // `done` starts at 100, so its first sample lands after 100 frames of silence.
    if (v.pos < 0) {  // not due yet
        int wait = static_cast<int>(std::min<int64_t>(-v.pos, frames));
        v.pos += wait;
        done = wait;
    }
    while (done < frames) {
        // A looping clip of 100 frames at position 90 fills a 30-frame buffer in two spans, 10
        // frames and then 20 from the top. A length of zero has to leave the loop, since wrapping
        // would never advance it.
        if (v.pos >= v.length) {
            if (!v.loop || v.length == 0) break;
            v.pos = 0;
        }
        int64_t want = std::min<int64_t>(frames - done, v.length - v.pos);
        int64_t available = want;
        const float* src = nullptr;
        if (v.pcm) {
            src = v.pcm->samples.data() + v.pos * v.channels;
        } else if (v.stream) {
            src = v.stream->Acquire(v.epoch, v.pos, available);
            if (!src) available = want;  // not decoded in time: silence, but the song moves on
        }
        int n = static_cast<int>(std::min(want, available));
        if (src && !silent)
            MixSpan(src, v.channels, out + static_cast<ptrdiff_t>(done) * _channels, n,
                    v.current + step * static_cast<float>(done), step);
        v.pos += n;
        done += n;
    }
    v.current = target;
    // A clip that is not looping stops the moment it has played its last frame.
    if (v.pos >= v.length && !v.loop) Finish(slot);
}

void Mixer::Render(float* out, int frames, double timestamp) {
    MixerCommand c;
    while (_commands.Pop(c))
        Apply(c);
    // Runs after the commands and before the counters move, so the clock gets the current pause
    // flag together with the frame at which this buffer begins.
    _clock.OnCallback(_rendered, frames, _pausedFrames, _globalPause, timestamp);
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * _channels, 0.0f);
    int active = 0;
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = _voices[i];
        if (!v.active) continue;
        if (!_globalPause && !v.paused) MixVoice(v, out, frames);
        if (!v.active) continue;
        if (v.stream) v.stream->DrainStale(v.epoch);
        _position[i].store(PackPosition(v.generation, std::max<int64_t>(0, v.pos)),
                           std::memory_order_release);
        ++active;
    }
    _rendered += frames;
    if (_globalPause) _pausedFrames += frames;
    _renderedPublic.store(_rendered, std::memory_order_release);
    _activePublic.store(active, std::memory_order_relaxed);
}

}  // namespace engine
