#pragma once
// The world's tweens: it owns them, advances the playing ones once a frame after the routines
// (OnLateUpdate) by the scaled frame step, or the unscaled one for tweens that ignore the time
// scale, and ends every tween whose target has been destroyed.
//
// Tweens live in slots named by {index, generation}; ending a tween bumps the generation, so a
// stale handle is recognised and never followed. A tween's memory is freed only once no update
// or callback of the service is running, so a callback may stop, finish or build any tween,
// its own included. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/core/ObjectId.h"
#include "Engine/core/Service.h"
#include "Engine/core/Time.h"
#include "Engine/render/ViewCameraCache.h"
#include "Engine/tween/Tween.h"
#include "Engine/tween/TweenBody.h"

namespace engine {

class World;
class Object;

class TweenService : public Service {
public:
    explicit TweenService(World& world);
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    void OnLateUpdate(World& world) override;
    // One update with explicit steps; `frame` is the frame count now (tweens made in this
    // frame wait for the next).
    void Update(double scaledStep, double unscaledStep, int64_t frame);

    // A new, empty sequence.
    Tween CreateSequence();
    // A new single tween playing `part`, which writes to `targets`.
    Tween Create(std::unique_ptr<tween_detail::Tweener> part);

    // Stops (or finishes) every tween that writes to `target`, sequences holding such a part
    // included; returns how many.
    int StopTweensOf(ObjectId target, bool finish);
    int CountTweensOf(ObjectId target) const;
    // Tweens alive now (playing or paused).
    size_t aliveCount() const;

    // The world box around the view camera's view, grown by the view's own size on every side:
    // what lies outside it is far off the screen, out of sight this frame and the next. Null
    // without an orthographic view camera. Made once a frame, when first asked for.
    struct FarBox {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool Contains(float x, float y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    };
    const FarBox* FarView() {
        if (_time.frameCount == _farFrame) return _hasFar ? &_far : nullptr;
        return MakeFarView();
    }

    // The service that made a handle, while it exists.
    static TweenService* FromHandle(const Tween& t);
    // Every service alive (one per world), for stopping by target.
    static void ForEach(const std::function<void(TweenService&)>& fn);

private:
    friend class Tween;
    enum class State : unsigned char { Playing, Paused, Ended };
    struct Data {
        tween_detail::TweenBody body;
        tween_detail::Tweener* own = nullptr;  // a single tween's one part, which Curve sets
        std::vector<ObjectId> targets;
        std::vector<std::function<void()>> onPlay, onComplete, onEnd;
        State state = State::Playing;
        bool ended = false;  // mirrors state == Ended for the run guard
        bool started = false;
        bool playPending = true;
        bool unscaled = false;
        bool advancing = false;
        bool restartPending = false;
        // Parked: a sole part looping without end whose target is far out of sight. Its
        // advances are left out; the steps since `parkedFrom` in _skipped are counted on when
        // it is seen again or touched through its handle.
        bool parked = false;
        tween_detail::Tweener* parkedPart = nullptr;  // the body's sole part, while parked
        int64_t createdFrame = 0;
        int64_t parkedTurn = -1;  // the last update that left it parked
        size_t parkedFrom = 0;
        uint32_t slot = 0;
    };
    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<Data> data;
    };
    // Marks a stretch of code that may run callbacks; memory is freed when the outermost ends.
    class Busy {
    public:
        explicit Busy(TweenService& s) : _s(s) { ++_s._busy; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenService& _s;
    };

    Data* Resolve(const Tween& t);
    const Data* Resolve(const Tween& t) const;
    Tween HandleOf(const Data& d) const;
    Tween Make(tween_detail::TweenBody body);
    void AdvanceOne(Data& d, double dt);
    void End(Data& d, bool completed);
    void Finish(Data& d);
    void Restart(Data& d);
    // Takes a tween out of play to become a part of `into`; null when it may not.
    std::unique_ptr<tween_detail::Tweener> Absorb(Data& into, Data& part);
    void AddPart(const Tween& seq, Tween part, bool sameStep);
    // False (with a log error) once the tween has started to play.
    bool MayGrow(const Data& d);
    void LogRefusal(const char* why);
    void FreeEnded();
    static bool TargetsAlive(const Data& d);
    // Parks a tween that has just advanced, when it may be; see Data::parked.
    void MaybePark(Data& d);
    // Counts on the steps it missed while parked (inside an update, this frame's step only if
    // its turn has passed) and takes it out of the parked state.
    void Unpark(Data& d);
    // Counts every parked tween up to now, so that the list of skipped steps can start afresh.
    void CatchUpParked();

    const FarBox* MakeFarView();

    World& _world;
    const TimeState& _time;
    uint32_t _id;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _order;  // slot indices of live tweens, in creation order
    std::vector<uint32_t> _free;
    int _busy = 0;
    bool _anyEnded = false;
    // The scaled steps of the updates since the longest-parked tween was parked.
    std::vector<double> _skipped;
    size_t _parkedCount = 0;
    bool _updating = false;
    int64_t _updateFrame = -1;
    int64_t _farFrame = -1;  // the frame _far was made for
    ViewCameraCache _farCamera;
    bool _hasFar = false;
    FarBox _far;
};

}  // namespace engine
