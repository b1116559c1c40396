#include "Engine/tween/TweenService.h"

#include <algorithm>
#include <limits>

#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/render/Camera.h"
#include "Engine/render/RenderService.h"

namespace engine {

using tween_detail::RunCallbacks;
using tween_detail::RunGuard;
using tween_detail::TweenBody;
using tween_detail::Tweener;

namespace {
// Services alive in this process, so that a handle can find its own and a handle that
// outlived its world finds none. Main thread only.
struct LiveService {
    uint32_t id;
    TweenService* service;
};
std::vector<LiveService>& Live() {
    static std::vector<LiveService> live;
    return live;
}
uint32_t NextServiceId() {
    static uint32_t next = 0;
    return ++next;
}
void AddTargets(std::vector<ObjectId>& into, const std::vector<ObjectId>& more) {
    for (ObjectId id : more)
        if (std::find(into.begin(), into.end(), id) == into.end()) into.push_back(id);
}
}  // namespace

TweenService::TweenService(World& world) : _world(world), _time(world.time()), _id(NextServiceId()) {
    Live().push_back({_id, this});
}

TweenService::~TweenService() {
    auto& live = Live();
    live.erase(
        std::remove_if(live.begin(), live.end(), [this](const LiveService& l) { return l.service == this; }),
        live.end());
    // The world is going away: tweens are dropped without callbacks, since what those
    // callbacks would touch has been destroyed already.
    _order.clear();
    _slots.clear();
}

TweenService* TweenService::FromHandle(const Tween& t) {
    if (t.serviceId() == 0) return nullptr;
    for (const LiveService& l : Live())
        if (l.id == t.serviceId()) return l.service;
    return nullptr;
}

void TweenService::ForEach(const std::function<void(TweenService&)>& fn) {
    // By index and by id: fn may run callbacks that make or end worlds.
    auto& live = Live();
    for (size_t i = 0; i < live.size(); ++i) {
        uint32_t id = live[i].id;
        fn(*live[i].service);
        if (i >= live.size() || live[i].id != id) break;
    }
}

TweenService::Busy::~Busy() {
    if (--_s._busy == 0) _s.FreeEnded();
}

TweenService::Data* TweenService::Resolve(const Tween& t) {
    if (t.serviceId() != _id || t.slot() >= _slots.size()) return nullptr;
    Slot& s = _slots[t.slot()];
    if (s.generation != t.generation() || !s.data || s.data->state == State::Ended) return nullptr;
    // Whatever the caller reads or changes, it finds the tween where playing it would have.
    if (s.data->parked) Unpark(*s.data);
    return s.data.get();
}

const TweenService::Data* TweenService::Resolve(const Tween& t) const {
    return const_cast<TweenService*>(this)->Resolve(t);
}

Tween TweenService::HandleOf(const Data& d) const {
    return Tween(_id, d.slot, _slots[d.slot].generation);
}

Tween TweenService::Make(TweenBody body) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    auto d = std::make_unique<Data>();
    d->body = std::move(body);
    std::vector<ObjectId> targets;
    d->body.CollectTargets(targets);
    AddTargets(d->targets, targets);
    d->createdFrame = _world.time().frameCount;
    d->slot = index;
    _slots[index].data = std::move(d);
    _order.push_back(index);
    return HandleOf(*_slots[index].data);
}

Tween TweenService::CreateSequence() {
    return Make(TweenBody{});
}

Tween TweenService::Create(std::unique_ptr<Tweener> part) {
    Tweener* own = part.get();
    TweenBody body;
    body.AddStep(std::move(part));
    Tween t = Make(std::move(body));
    _slots[t.slot()].data->own = own;
    return t;
}

bool TweenService::TargetsAlive(const Data& d) {
    for (ObjectId id : d.targets)
        if (!ObjectTable::IsAlive(id)) return false;
    return true;
}

const TweenService::FarBox* TweenService::MakeFarView() {
    _farFrame = _time.frameCount;
    _hasFar = false;
    const Camera* camera = _farCamera.Get(_world);
    if (!camera || !camera->orthographic) return nullptr;
    const ScreenInfo* screen = _world.Find<ScreenInfo>();
    const int w = screen ? screen->width : ScreenInfo{}.width,
              h = screen ? screen->height : ScreenInfo{}.height;
    if (w <= 0 || h <= 0) return nullptr;
    const CameraProjection p = camera->ProjectionFor(w, h);
    // The view's corners pushed one view out on each side, and the world box around them.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    _far = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3 corner : {Vector3{-fw, -fh, 0}, Vector3{2 * fw, -fh, 0}, Vector3{-fw, 2 * fh, 0},
                                 Vector3{2 * fw, 2 * fh, 0}}) {
        const Vector3 wp = p.ScreenToWorld(corner);
        _far.minX = std::min(_far.minX, wp.x), _far.maxX = std::max(_far.maxX, wp.x);
        _far.minY = std::min(_far.minY, wp.y), _far.maxY = std::max(_far.maxY, wp.y);
    }
    _hasFar = true;
    return &_far;
}

void TweenService::OnLateUpdate(World& world) {
    const TimeState& t = world.time();
    Update(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
}

void TweenService::Update(double scaledStep, double unscaledStep, int64_t frame) {
    Busy busy(*this);
    // A few thousand frames' steps at most are kept for the parked tweens.
    constexpr size_t kMaxSkipped = 4096;
    if (_parkedCount == 0)
        _skipped.clear();
    else if (_skipped.size() >= kMaxSkipped)
        CatchUpParked();
    _skipped.push_back(scaledStep);
    _updating = true;
    _updateFrame = frame;
    // Tweens made during this update are past `n`; they wait for the next frame anyway.
    const size_t n = _order.size();
    for (size_t i = 0; i < n; ++i) {
        Data* d = _slots[_order[i]].data.get();
        if (!d || d->state == State::Ended || d->createdFrame == frame) continue;
        if (d->parked) {
            // Its one target, alive and still far out of sight.
            if (d->parkedPart->StillOutOfSight()) {
                d->parkedTurn = frame;
                continue;
            }
            Unpark(*d);
        }
        // Checked right before the advance, so a target destroyed by an earlier callback in
        // this same update is caught too.
        if (!TargetsAlive(*d)) {
            End(*d, false);
            continue;
        }
        if (d->state != State::Playing) continue;
        AdvanceOne(*d, d->unscaled ? unscaledStep : scaledStep);
        MaybePark(*d);
    }
    _updating = false;
}

void TweenService::MaybePark(Data& d) {
    if (d.state != State::Playing || d.unscaled || d.restartPending) return;
    tween_detail::Tweener* sole = d.body.SoleEndlessPart();
    if (!sole || !sole->OutOfSight()) return;
    d.parked = true;
    d.parkedPart = sole;
    d.parkedTurn = _updateFrame;
    d.parkedFrom = _skipped.size();  // this update's step is played already
    ++_parkedCount;
}

void TweenService::Unpark(Data& d) {
    if (!d.parked) return;
    d.parked = false;
    --_parkedCount;
    size_t end = _skipped.size();
    // Inside an update, before its turn: this frame's step is still to be played.
    if (_updating && d.parkedTurn != _updateFrame && end > d.parkedFrom) --end;
    if (end > d.parkedFrom)
        d.body.AddRoundsDone(d.parkedPart->SkipSteps(_skipped.data() + d.parkedFrom, end - d.parkedFrom));
}

void TweenService::CatchUpParked() {
    for (uint32_t index : _order) {
        Data* d = _slots[index].data.get();
        if (!d || !d->parked) continue;
        if (_skipped.size() > d->parkedFrom)
            d->body.AddRoundsDone(
                d->parkedPart->SkipSteps(_skipped.data() + d->parkedFrom, _skipped.size() - d->parkedFrom));
        d->parkedFrom = 0;
    }
    _skipped.clear();
}

void TweenService::AdvanceOne(Data& d, double dt) {
    RunGuard guard{&d.ended};
    d.started = true;
    if (d.playPending) {
        d.playPending = false;
        if (!RunCallbacks(d.onPlay, guard) || d.state != State::Playing) return;
    }
    d.advancing = true;
    double left = d.body.Advance(dt, guard);
    d.advancing = false;
    if (d.state == State::Ended) return;
    if (d.restartPending) {
        d.restartPending = false;
        Restart(d);
        return;
    }
    if (left >= 0) End(d, true);
}

void TweenService::End(Data& d, bool completed) {
    if (d.state == State::Ended) return;
    Busy busy(*this);
    Unpark(d);
    // A shake stopped while far out of sight stops where it stands: where playing it would
    // have left it, written out.
    if (!completed)
        if (tween_detail::Tweener* sole = d.body.SoleEndlessPart();
            sole && sole->OutOfSight() && TargetsAlive(d))
            sole->Show();
    d.state = State::Ended;
    d.ended = true;
    Slot& slot = _slots[d.slot];
    if (++slot.generation == 0) slot.generation = 1;
    _anyEnded = true;
    // The tween is gone before its callbacks run: calls on its handle from inside them do
    // nothing, and nothing can stop these lists half-way.
    RunGuard none;
    if (completed) RunCallbacks(d.onComplete, none);
    RunCallbacks(d.onEnd, none);
}

void TweenService::Finish(Data& d) {
    if (d.state == State::Ended) return;
    Busy busy(*this);
    Unpark(d);
    if (d.body.loops() < 0) d.body.MakeCurrentRoundLast();
    RunGuard guard{&d.ended};
    d.body.Advance(std::numeric_limits<double>::infinity(), guard);
    End(d, true);
}

void TweenService::Restart(Data& d) {
    if (d.state == State::Ended) return;
    // Rewinding under a running advance of the same tween would pull its steps from under it.
    if (d.advancing) {
        d.restartPending = true;
        return;
    }
    d.body.Restore();
    d.state = State::Playing;
    d.playPending = true;
}

std::unique_ptr<Tweener> TweenService::Absorb(Data& into, Data& part) {
    AddTargets(into.targets, part.targets);
    for (auto& fn : part.onEnd)
        into.onEnd.push_back(std::move(fn));
    std::unique_ptr<Tweener> piece;
    if (part.body.IsSinglePart() && part.onPlay.empty() && part.onComplete.empty())
        piece = part.body.TakeSinglePart();
    else
        piece = std::make_unique<tween_detail::NestedTweener>(std::move(part.body), std::move(part.onPlay),
                                                              std::move(part.onComplete));
    // No tween of its own any more: its handles go stale, without callbacks.
    part.state = State::Ended;
    part.ended = true;
    Slot& slot = _slots[part.slot];
    if (++slot.generation == 0) slot.generation = 1;
    _anyEnded = true;
    return piece;
}

void TweenService::AddPart(const Tween& seq, Tween part, bool sameStep) {
    Busy busy(*this);
    Data* d = Resolve(seq);
    if (!d) return;
    Data* p = Resolve(part);
    const char* refusal = nullptr;
    if (!p)
        refusal = "the part is not a live tween of this world";
    else if (p == d)
        refusal = "a tween cannot be a part of itself";
    else if (d->started)
        refusal = "a sequence cannot grow once it has started to play";
    else if (p->started)
        refusal = "a tween that has started to play cannot become a part of a sequence";
    if (refusal) {
        LogRefusal(refusal);
        return;
    }
    auto piece = Absorb(*d, *p);
    if (sameStep)
        d->body.AddToLastStep(std::move(piece));
    else
        d->body.AddStep(std::move(piece));
}

bool TweenService::MayGrow(const Data& d) {
    if (!d.started) return true;
    LogRefusal("a sequence cannot grow once it has started to play");
    return false;
}

void TweenService::LogRefusal(const char* why) {
    _world.log().Write(LogLevel::Error, std::string("Tween: ") + why);
}

int TweenService::StopTweensOf(ObjectId target, bool finish) {
    Busy busy(*this);
    int count = 0;
    const size_t n = _order.size();
    for (size_t i = 0; i < n; ++i) {
        Data* d = _slots[_order[i]].data.get();
        if (!d || d->state == State::Ended) continue;
        if (std::find(d->targets.begin(), d->targets.end(), target) == d->targets.end()) continue;
        ++count;
        if (finish)
            Finish(*d);
        else
            End(*d, false);
    }
    return count;
}

int TweenService::CountTweensOf(ObjectId target) const {
    int count = 0;
    for (uint32_t index : _order) {
        const Data* d = _slots[index].data.get();
        if (d && d->state != State::Ended &&
            std::find(d->targets.begin(), d->targets.end(), target) != d->targets.end())
            ++count;
    }
    return count;
}

size_t TweenService::aliveCount() const {
    size_t n = 0;
    for (uint32_t index : _order) {
        const Data* d = _slots[index].data.get();
        n += d && d->state != State::Ended ? 1 : 0;
    }
    return n;
}

void TweenService::FreeEnded() {
    if (!_anyEnded) return;
    _anyEnded = false;
    // Moved out first and destroyed last, so that whatever the callbacks' captures do when
    // they are destroyed finds the table whole.
    std::vector<std::unique_ptr<Data>> dead;
    size_t w = 0;
    for (size_t i = 0; i < _order.size(); ++i) {
        uint32_t index = _order[i];
        Slot& s = _slots[index];
        if (s.data && s.data->state == State::Ended) {
            dead.push_back(std::move(s.data));
            _free.push_back(index);
        } else {
            _order[w++] = index;
        }
    }
    _order.resize(w);
    ++_busy;  // destructors of captures may call back in; nothing is freed meanwhile
    dead.clear();
    --_busy;
}

}  // namespace engine
