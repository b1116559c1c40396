#include "Engine/tween/TransformTweens.h"

#include <cmath>

#include "Engine/core/Transform.h"
#include "Engine/tween/PropertyTween.h"
#include "Engine/tween/Punch.h"
#include "Engine/tween/TweenService.h"

namespace engine {

namespace {
// Rotations in a 2D game are mostly about z alone: that quaternion takes one sine and cosine,
// where the general Euler conversion composes three axis rotations.
void SetLocalEuler(Transform& t, Vector3 e) {
    if (e.x == 0 && e.y == 0) {
        float half = e.z * Mathf::Deg2Rad * 0.5f;
        t.SetLocalRotation(Quaternion(0, 0, std::sin(half), std::cos(half)));
    } else {
        t.SetLocalEulerAngles(e);
    }
}

struct WorldPosition {
    using Target = Transform;
    using Value = Vector3;
    static Vector3 Get(const Transform& t) { return t.position(); }
    static void Set(Transform& t, Vector3 v) { t.SetPosition(v); }
};
struct WorldPositionY {
    using Target = Transform;
    using Value = float;
    static float Get(const Transform& t) { return t.position().y; }
    static void Set(Transform& t, float y) {
        Vector3 p = t.position();
        p.y = y;
        t.SetPosition(p);
    }
};
struct LocalScale {
    using Target = Transform;
    using Value = Vector3;
    static Vector3 Get(const Transform& t) { return t.localScale(); }
    static void Set(Transform& t, Vector3 v) { t.SetLocalScale(v); }
};
struct LocalScaleX {
    using Target = Transform;
    using Value = float;
    static float Get(const Transform& t) { return t.localScale().x; }
    static void Set(Transform& t, float x) {
        Vector3 s = t.localScale();
        s.x = x;
        t.SetLocalScale(s);
    }
};
struct LocalEulerFullTurn {
    using Target = Transform;
    using Value = Vector3;
    static Vector3 Get(const Transform& t) { return t.localEulerAngles(); }
    static void Set(Transform& t, Vector3 e) { SetLocalEuler(t, e); }
};
struct LocalEulerShortest : LocalEulerFullTurn {
    // Each angle aims at the nearest turn of its target, so no axis turns more than 180°.
    static Vector3 Aim(Vector3 from, Vector3 to) {
        return {from.x + Mathf::DeltaAngle(from.x, to.x), from.y + Mathf::DeltaAngle(from.y, to.y),
                from.z + Mathf::DeltaAngle(from.z, to.z)};
    }
};

// The punch: rest + punch × shape, rest being the rotation when it starts. Restart rounds
// and incremental rounds are the same thing here, since a punch ends where it began.
class PunchRotationTweener final : public tween_detail::Tweener {
public:
    PunchRotationTweener(Transform* t, TweenService& service, Vector3 punch, float duration, PunchShape shape)
        : _target(t), _service(&service), _punch(punch), _duration(std::max(0.0f, duration)), _shape(shape) {}

    double Advance(double dt, const tween_detail::RunGuard&) override {
        _elapsed += dt;
        Transform* t = _target.Get();
        if (!_begun) {
            _begun = true;
            if (t) _rest = t->localEulerAngles();
        }
        bool done = _elapsed + tween_detail::kEndSlack >= _duration;
        // Far off the screen nobody sees the punch: its turn is left for later. The turn is a
        // function of the time alone, so the first frame back in sight shows what it would have.
        _hidden = t && !done && FarOffScreen(*t);
        if (t && !_hidden)
            Write(*t, done ? 1.0f : EaseValue(_ease, static_cast<float>(_elapsed / _duration)));
        return done ? std::max(0.0, _elapsed - _duration) : -1;
    }
    bool OutOfSight() const override { return _hidden; }
    bool StillOutOfSight() override {
        Transform* t = _target.Get();
        _hidden = t && FarOffScreen(*t);
        return _hidden;
    }
    int SkipSteps(const double* steps, size_t count) override {
        // The sums of Advance and of its body's rounds, step by step: a round that ends hands
        // what it overran to the next, as a played one does.
        int rounds = 0;
        double elapsed = _elapsed;
        for (size_t i = 0; i < count; ++i) {
            elapsed += steps[i];
            while (elapsed + tween_detail::kEndSlack >= _duration) {
                elapsed = std::max(0.0, elapsed - _duration);
                ++rounds;
            }
        }
        _elapsed = elapsed;
        return rounds;
    }
    void Show() override {
        if (!_begun || !(_duration > 0)) return;
        if (Transform* t = _target.Get())
            Write(*t, EaseValue(_ease, static_cast<float>(_elapsed / _duration)));
    }
    void Rewind(bool) override { _elapsed = 0; }
    void Restore() override {
        if (_begun)
            if (Transform* t = _target.Get()) SetLocalEuler(*t, _rest);
        _elapsed = 0;
    }
    double Duration() const override { return _duration; }
    void SetCurve(Ease ease) override { _ease = ease; }
    void CollectTargets(std::vector<ObjectId>& out) const override { out.push_back(_target.Id()); }

private:
    void Write(Transform& t, float progress) { SetLocalEuler(t, _rest + _punch * _shape.Offset(progress)); }
    // Where the target is, from a cache that holds while nothing above or at it has moved (the
    // skipped punch does not move it).
    bool FarOffScreen(const Transform& t) {
        const TweenService::FarBox* far = _service->FarView();
        if (!far) return false;
        if (_placedAt == 0 || t.chainChangedAt() > _placedAt) {
            _place = t.position();
            _placedAt = Transform::changeCount();
        }
        return !far->Contains(_place.x, _place.y);
    }

    Handle<Transform> _target;
    TweenService* _service;  // the one that owns and advances this tween
    Vector3 _punch;
    Vector3 _rest;
    Vector3 _place;
    uint64_t _placedAt = 0;
    double _duration;
    double _elapsed = 0;
    PunchShape _shape;
    Ease _ease = Ease::Linear;
    bool _begun = false;
    bool _hidden = false;  // the last advance or check found the target far out of sight
};
}  // namespace

namespace Tweens {

Tween MoveTo(Transform* t, Vector3 position, float duration) {
    return MakePropertyTween<WorldPosition>(t, position, duration);
}
Tween MoveYTo(Transform* t, float y, float duration) {
    return MakePropertyTween<WorldPositionY>(t, y, duration);
}
Tween ScaleTo(Transform* t, Vector3 scale, float duration) {
    return MakePropertyTween<LocalScale>(t, scale, duration);
}
Tween ScaleTo(Transform* t, float uniformScale, float duration) {
    return MakePropertyTween<LocalScale>(t, Vector3(uniformScale, uniformScale, uniformScale), duration);
}
Tween ScaleXTo(Transform* t, float x, float duration) {
    return MakePropertyTween<LocalScaleX>(t, x, duration);
}

Tween RotateTo(Transform* t, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return mode == RotateMode::FullTurn ? MakePropertyTween<LocalEulerFullTurn>(t, eulerDegrees, duration)
                                        : MakePropertyTween<LocalEulerShortest>(t, eulerDegrees, duration);
}

Tween PunchRotation(Transform* t, Vector3 punchDegrees, float duration, int vibrato, float elasticity) {
    if (!IsAlive(t)) return {};
    TweenService& service = t->world().Get<TweenService>();
    return service.Create(std::make_unique<PunchRotationTweener>(
        t, service, punchDegrees, duration, PunchShape::For(duration, vibrato, elasticity)));
}

}  // namespace Tweens
}  // namespace engine
