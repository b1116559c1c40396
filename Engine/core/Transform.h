#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Engine/core/Component.h"
#include "Engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    const char* TypeName() const override { return "Transform"; }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        Touch();
    }

    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q.Normalized();
        Touch();
    }
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        _localRotation = Quaternion::Euler(e);
        Touch();
    }

    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        Touch();
    }
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }

    // Rotates by Euler degrees about the object's own axes.
    void Rotate(Vector3 eulerDegrees);
    // Rotates about a world point and axis: both the position and the rotation turn.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    Transform* parent() const { return _parent; }
    // With worldPositionStays the world placement is kept; without it the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return _children.size(); }
    Transform* GetChild(size_t i) const { return i < _children.size() ? _children[i] : nullptr; }
    const std::vector<Transform*>& children() const { return _children; }
    // A direct child by name; "a/b" walks down the path.
    Transform* Find(std::string_view path) const;
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

    // When the placement last changed, on a counter shared by every transform that only grows:
    // its own local values or parent (changedAt), or those of any transform above it
    // (chainChangedAt). Caches of world placements compare these with the count they were made at.
    uint64_t changedAt() const { return _changedAt; }
    uint64_t chainChangedAt() const {
        uint64_t latest = _changedAt;
        for (const Transform* t = _parent; t; t = t->_parent)
            latest = std::max(latest, t->_changedAt);
        return latest;
    }
    static uint64_t changeCount() { return s_changes; }
    // True for the UI's rect transforms: a cheaper test than a cast on paths walked every frame.
    bool isRectTransform() const { return _rectTransform; }
    // Grows whenever any transform changes parent or place among its siblings.
    static uint64_t hierarchyChangeCount() { return s_hierarchyChanges; }

protected:
    // Marks the placement changed (for derived transforms whose own fields place them).
    void Touch() { _changedAt = ++s_changes; }
    void MarkRectTransform() { _rectTransform = true; }

private:
    static inline uint64_t s_changes = 0;  // main thread only
    static inline uint64_t s_hierarchyChanges = 0;
    friend class World;
    void DetachFromParent();
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _changedAt = ++s_changes;
    bool _rectTransform = false;
};

}  // namespace engine
