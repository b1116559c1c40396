/*
 * Plays a clip on the component's object. Play binds the tracks to their targets and shows the
 * first pose; Advance then moves the time on, writes the new pose and fires the events that were
 * passed. _bindings runs parallel to the clip's tracks, so the two must change together. Play and
 * Stop raise _serial, which tells an advance still firing events that one of them changed the
 * playback.
 */
#include "Engine/tween/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "Engine/core/GameObject.h"
#include "Engine/core/Transform.h"
#include "Engine/core/World.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/tween/anim/AnimationEventRegistry.h"
#include "Engine/tween/anim/AnimationService.h"

namespace engine {

namespace {
// A frame far longer than a short looping clip fires at most this many rounds of events.
constexpr int kMaxRoundsPerAdvance = 1000;
}  // namespace

void AnimationPlayer::Start() {
    if (playOnStart && clip) Play();
}

void AnimationPlayer::OnEnable() {
    world().Get<AnimationService>().Add(this);
}

void AnimationPlayer::OnDisable() {
    if (auto* s = world().Find<AnimationService>()) s->Remove(this);
}

void AnimationPlayer::Play() {
    Play(clip);
}

// Restarts from time 0 even when the same clip is already playing. A null clip ends playback and
// clears the bindings.
void AnimationPlayer::Play(std::shared_ptr<AnimationClip> other) {
    ++_serial;
    _current = std::move(other);
    _time = 0;
    _playing = _current != nullptr;
    // Lets the first advance include events at time 0, which would otherwise count as already
    // passed.
    _fromStart = true;
    _playFrame = world().time().frameCount;
    Bind();
    if (_playing) ApplyPose(0);
}

void AnimationPlayer::Stop() {
    ++_serial;
    _playing = false;
}

void AnimationPlayer::Bind() {
    _bindings.clear();
    if (!_current) return;
    for (const ClipTrack& track : _current->tracks) {
        Binding b;
        Transform* t = track.path.empty() ? transform() : transform()->Find(track.path);
        if (!t) {
            ReportOnce("AnimationPlayer on \"" + gameObject()->name + "\": clip \"" + _current->name +
                       "\" animates \"" + track.path + "\", which is not a child of it");
        } else {
            b.transform = Handle<Transform>(t);
            const bool needsSprite = track.property == ClipProperty::Color ||
                                     track.property == ClipProperty::Alpha ||
                                     track.property == ClipProperty::Sprite;
            if (needsSprite) {
                b.sprite = Handle<SpriteRenderer>(t->gameObject()->GetComponent<SpriteRenderer>());
                if (!b.sprite)
                    ReportOnce("AnimationPlayer on \"" + gameObject()->name + "\": clip \"" + _current->name +
                               "\" animates the sprite of \"" + t->gameObject()->name +
                               "\", which has no SpriteRenderer");
            }
        }
        // Added even when the target was not found, because ApplyPose pairs tracks and bindings by
        // index.
        _bindings.push_back(b);
    }
}

void AnimationPlayer::ApplyPose(float t) {
    const auto& tracks = _current->tracks;
    for (size_t i = 0; i < tracks.size() && i < _bindings.size(); ++i) {
        const ClipTrack& track = tracks[i];
        const Binding& b = _bindings[i];
        Transform* tr = b.transform.Get();
        if (!tr) continue;
        if (track.property == ClipProperty::Sprite) {
            const ClipKey* key = track.KeyAt(t);
            if (SpriteRenderer* s = b.sprite.Get(); s && key && key->spriteAsset)
                s->sprite = key->spriteAsset;
            continue;
        }
        auto v = track.Sample(t);
        switch (track.property) {
            case ClipProperty::LocalPosition:
                tr->SetLocalPosition({v[0], v[1], v[2]});
                break;
            case ClipProperty::LocalScale:
                tr->SetLocalScale({v[0], v[1], v[2]});
                break;
            case ClipProperty::LocalEulerAngles:
                tr->SetLocalEulerAngles({v[0], v[1], v[2]});
                break;
            case ClipProperty::Color:
                if (SpriteRenderer* s = b.sprite.Get()) s->SetColor({v[0], v[1], v[2], v[3]});
                break;
            case ClipProperty::Alpha:
                if (SpriteRenderer* s = b.sprite.Get()) {
                    // Keeps the renderer's present red, green and blue. Tracks apply in order, so
                    // with a colour and an alpha track on one renderer the later one decides the
                    // alpha.
                    Color c = s->color();
                    c.a = v[0];
                    s->SetColor(c);
                }
                break;
            case ClipProperty::Sprite:
                break;
        }
    }
}

void AnimationPlayer::Advance(float dt) {
    if (!_playing || !_current) return;
    // Held for the whole advance: an event may play another clip and drop this one.
    std::shared_ptr<AnimationClip> playing = _current;
    const uint64_t serial = _serial;
    const float length = std::max(0.0f, playing->length);
    // A clip of zero length cannot wrap, as no round would use up any time; it ends at its first
    // advance even with loop set.
    const bool wraps = loop && length > 0;
    float from = _time;
    float to = from + std::max(0.0f, dt);
    bool includeFrom = _fromStart;
    _fromStart = false;

    // Each round that ends in this advance: its events up to the length, then a fresh round.
    struct Span {
        float from, to;
        bool includeFrom;
    };
    std::vector<Span> spans;
    if (wraps) {
        int rounds = 0;
        // With length 0.5, time 0.4 and dt 0.7, `to` starts at 1.1. The spans are 0.4 to 0.5, then
        // 0 to 0.5, and the rest is 0 to 0.1. Landing exactly on the length starts the next round
        // at 0.
        while (to >= length && rounds < kMaxRoundsPerAdvance) {
            spans.push_back({from, length, includeFrom});
            from = 0;
            to -= length;
            includeFrom = true;
            ++rounds;
        }
        // Reached only at the round limit: the remaining whole rounds are dropped without their
        // events, but the phase stays right.
        if (to >= length) to = std::fmod(to, length);
    } else if (to >= length) {
        to = length;
        _playing = false;  // before the events, so that one of them may play again
    }
    spans.push_back({from, to, includeFrom});
    // Time and pose are written before the events, so that a Play called from one of them is not
    // overwritten by this advance.
    _time = to;
    ApplyPose(to);
    for (const Span& s : spans)
        if (!FireEvents(*playing, s.from, s.to, s.includeFrom, serial)) return;
}

bool AnimationPlayer::FireEvents(const AnimationClip& c, float from, float to, bool includeFrom,
                                 uint64_t serial) {
    Handle<AnimationPlayer> self(this);
    for (const ClipEvent& e : c.events) {
        // The end counts and the start does not, so an event on the border of two advances fires
        // once: one at 0.5 fires going from 0.4 to 0.5 and not from 0.5 to 0.6. A fresh round
        // includes its start, for events at 0.
        bool inside = (includeFrom ? e.time >= from : e.time > from) && e.time <= to;
        if (!inside) continue;
        int called = world().Get<AnimationEventRegistry>().Invoke(*gameObject(), e.method);
        // The handle is tested first, since the called method may have destroyed this player and
        // _serial could then not be read. False makes Advance drop its remaining spans too.
        if (!self || _serial != serial) return false;
        if (called == 0)
            ReportOnce("AnimationPlayer on \"" + gameObject()->name +
                       "\": no component takes the animation event \"" + e.method + "\" of clip \"" + c.name +
                       "\"");
    }
    return true;
}

void AnimationPlayer::ReportOnce(const std::string& message) {
    // Compares the full text, so a looping clip reports the same fault once per player, while a
    // different track or event still gets its own message.
    if (std::find(_reported.begin(), _reported.end(), message) != _reported.end()) return;
    _reported.push_back(message);
    world().log().Write(LogLevel::Error, message);
}

}  // namespace engine
