/*
 * Stores only local position, rotation and scale, and derives world values by walking up the
 * parents on each read. World setters convert their input back into the parent's space. Hierarchy
 * edits keep the parent pointer and the parent's child list in step, raise the shared change
 * counters, and on a new parent let the world work out again what is active.
 */
#include "Engine/core/Transform.h"

#include <algorithm>

#include "Engine/core/GameObject.h"
#include "Engine/core/World.h"

namespace engine {

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return _parent ? _parent->localToWorldMatrix().MultiplyPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 p) {
    _localPosition = _parent ? _parent->worldToLocalMatrix().MultiplyPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    return _parent ? (_parent->rotation() * _localRotation).Normalized() : _localRotation;
}

void Transform::SetRotation(Quaternion q) {
    _localRotation = (_parent ? _parent->rotation().Inverse() * q : q).Normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

void Transform::Rotate(Vector3 eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; RotateAround multiplies on the
    // left, for a world axis.
    _localRotation = (_localRotation * Quaternion::Euler(eulerDegrees)).Normalized();
    Touch();
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& sib = _parent->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    _parent = nullptr;
    ++s_hierarchyChanges;
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent that is this transform or lies below it would close a loop, and the walks up the
    // parents would never end.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values depend on the old parent, so they are read before the detach.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    _parent = parent;
    ++s_hierarchyChanges;
    Touch();
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        // Divides world scale by parent scale per axis: 6 under a parent of 2 becomes 3. A parent
        // axis of 0 keeps the world value.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        Touch();
    }
    GameObject* go = gameObject();
    // A template's objects stay templates; others take the scene of their new parent.
    if (parent && !go->isTemplate()) go->_scene = parent->gameObject()->_scene;
    go->world().UpdateHierarchyActive(go);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        // For "a/b" the first turn looks for "a" and leaves "b"; the second finds no slash, takes
        // the whole rest and ends the walk.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->IsAlive() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform, and gives null.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts places after the removal: with children a, b, c, moving a to 1 gives b, a,
    // c.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    ++s_hierarchyChanges;
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

}  // namespace engine
