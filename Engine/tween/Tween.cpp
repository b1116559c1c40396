/*
 * Gives callers a handle through which they query, configure and control a tween whose record
 * lives in TweenService. Queries read the record; the configuring calls change it or its body and
 * return the same handle, so they chain even when the tween is gone. Pause and Play switch the
 * state here, while restarting, stopping and finishing are passed to the service.
 */
#include "Engine/tween/Tween.h"

#include <memory>

#include "Engine/tween/TweenService.h"

namespace engine {

// Every call finds the tween anew through its service, so a stale handle (the tween ended, or
// its world is gone) does nothing.

bool Tween::IsAlive() const {
    TweenService* s = TweenService::FromHandle(*this);
    // Asks only whether the record is found and ignores its state, unlike IsPlaying.
    return s && s->Resolve(*this);
}

bool Tween::IsPlaying() const {
    TweenService* s = TweenService::FromHandle(*this);
    auto* d = s ? s->Resolve(*this) : nullptr;
    return d && d->state == TweenService::State::Playing;
}

float Tween::Duration() const {
    TweenService* s = TweenService::FromHandle(*this);
    auto* d = s ? s->Resolve(*this) : nullptr;
    // A tween that is gone reports 0, so check IsAlive where that must be told apart from a zero
    // length.
    return d ? static_cast<float>(d->body.RoundDuration()) : 0.0f;
}

int Tween::CompletedLoops() const {
    TweenService* s = TweenService::FromHandle(*this);
    auto* d = s ? s->Resolve(*this) : nullptr;
    return d ? d->body.loopsDone() : 0;
}

Tween& Tween::Curve(Ease ease) {
    TweenService* s = TweenService::FromHandle(*this);
    auto* d = s ? s->Resolve(*this) : nullptr;
    // The curve goes to the record's own tweener; a record without one ignores the call.
    if (d && d->own) d->own->SetCurve(ease);
    return *this;
}

Tween& Tween::Loop(int count, LoopMode mode) {
    TweenService* s = TweenService::FromHandle(*this);
    if (auto* d = s ? s->Resolve(*this) : nullptr) d->body.SetLoops(count, mode);
    return *this;
}

Tween& Tween::IgnoreTimeScale(bool on) {
    TweenService* s = TweenService::FromHandle(*this);
    if (auto* d = s ? s->Resolve(*this) : nullptr) d->unscaled = on;
    return *this;
}

Tween& Tween::WhenPlaying(std::function<void()> fn) {
    TweenService* s = TweenService::FromHandle(*this);
    // Appended, so repeated calls add callbacks and do not replace earlier ones; WhenCompleted and
    // WhenEnded do the same with their own lists.
    if (auto* d = s ? s->Resolve(*this) : nullptr) d->onPlay.push_back(std::move(fn));
    return *this;
}

Tween& Tween::WhenCompleted(std::function<void()> fn) {
    TweenService* s = TweenService::FromHandle(*this);
    if (auto* d = s ? s->Resolve(*this) : nullptr) d->onComplete.push_back(std::move(fn));
    return *this;
}

Tween& Tween::WhenEnded(std::function<void()> fn) {
    TweenService* s = TweenService::FromHandle(*this);
    if (auto* d = s ? s->Resolve(*this) : nullptr) d->onEnd.push_back(std::move(fn));
    return *this;
}

Tween& Tween::Then(Tween part) {
    // Then and With differ only in the last argument to AddPart: false here, true for With.
    if (TweenService* s = TweenService::FromHandle(*this)) s->AddPart(*this, part, false);
    return *this;
}

Tween& Tween::With(Tween part) {
    if (TweenService* s = TweenService::FromHandle(*this)) s->AddPart(*this, part, true);
    return *this;
}

Tween& Tween::Wait(float seconds) {
    TweenService* s = TweenService::FromHandle(*this);
    auto* d = s ? s->Resolve(*this) : nullptr;
    // The service must allow the tween to grow first; if it refuses, the step is dropped silently
    // and the chain goes on. A found record implies that s is not null.
    if (d && s->MayGrow(*d)) d->body.AddStep(std::make_unique<tween_detail::IntervalTweener>(seconds));
    return *this;
}

Tween& Tween::ThenCall(std::function<void()> fn) {
    TweenService* s = TweenService::FromHandle(*this);
    auto* d = s ? s->Resolve(*this) : nullptr;
    if (d && s->MayGrow(*d)) d->body.AddStep(std::make_unique<tween_detail::CallbackTweener>(std::move(fn)));
    return *this;
}

void Tween::Pause() {
    TweenService* s = TweenService::FromHandle(*this);
    auto* d = s ? s->Resolve(*this) : nullptr;
    // Acts on a playing tween only, so a second Pause changes nothing.
    if (d && d->state == TweenService::State::Playing) d->state = TweenService::State::Paused;
}

void Tween::Play() {
    TweenService* s = TweenService::FromHandle(*this);
    auto* d = s ? s->Resolve(*this) : nullptr;
    // Acts on a paused tween only, so calling Play on one already playing does not set playPending
    // again.
    if (d && d->state == TweenService::State::Paused) {
        d->state = TweenService::State::Playing;
        d->playPending = true;
    }
}

void Tween::Restart() {
    TweenService* s = TweenService::FromHandle(*this);
    if (auto* d = s ? s->Resolve(*this) : nullptr) s->Restart(*d);
}

void Tween::Stop() {
    TweenService* s = TweenService::FromHandle(*this);
    // The handle is not cleared; later calls through it look the record up again.
    if (auto* d = s ? s->Resolve(*this) : nullptr) s->End(*d, false);
}

void Tween::Finish() {
    TweenService* s = TweenService::FromHandle(*this);
    if (auto* d = s ? s->Resolve(*this) : nullptr) s->Finish(*d);
}

}  // namespace engine
