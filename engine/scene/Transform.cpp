/*
 * Computes world poses from local ones by recursing up the parents, and edits the tree links and
 * sibling order. World setters convert into the parent's space and store only local values, so
 * moving a parent carries its children along without touching them. SetParent ties both halves
 * together: it relinks the transform, restores the world pose if asked, and only then lets hooks
 * run. Pose and parent changes go through Touch, so that caches comparing changeStamp notice them.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace fw {

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// If the parent chain has a zero scale on an axis, the local value there becomes 0 and the
// requested position cannot be reached on that axis.
void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

// Solves parent * local = q for the local rotation; the order of the product matters.
void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, rotates, then moves, and hands the result to the parent. With scale 2, no rotation and
// local position (5, 0, 0), the point (1, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, starting from the topmost parent: in the same example 7
// becomes (7 - 5) / 2 = 1.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    auto div = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Nothing is done for the same parent: the sibling position stays and no hook runs.
    if (parent == parent_) return true;
    // IsChildOf also counts the transform itself. A cycle here would make root() and the world
    // getters run forever.
    if (parent && parent->IsChildOf(this)) return false;
    // Read before relinking, since these values come from the old parent chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = object_->activeInHierarchy();

    Scene* scene = object_->scene();
    auto& oldList = parent_ ? parent_->children_ : scene->roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = parent;
    Touch();
    auto& newList = parent_ ? parent_->children_ : scene->roots_;
    newList.push_back(this);
    // The cached flags of the subtree must be right before any hook runs.
    object_->RefreshHierarchyActive();

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 2 under a parent of scale 4 gives a local scale of 0.5. The stamp needs no
        // further Touch, as the setters just above moved it and no hook has run since.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }

    // Hooks below may re-parent again; notify a snapshot of the subtree.
    std::vector<Handle<Component>> notify;
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (auto& c : t->object_->components_) notify.emplace_back(c.get());
        for (Transform* ch : t->children_) stack.push_back(ch);
    }
    bool isActive = object_->activeInHierarchy();
    if (wasActive != isActive) object_->UpdateActivation(wasActive, isActive);
    // Comes after the activation hooks. The list holds handles, so a component that an earlier
    // hook destroyed reads null and is skipped.
    for (auto& h : notify)
        if (Component* c = h.Get()) c->OnTransformParentChanged();
    return true;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one path step per turn: "a/b" looks for "a" here, then "b" below it. Only the first live
// child of a matching name is followed, so if a second "a" holds the "b", the result is null.
// Inactive children count.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (true) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* ch : cur->children_)
            if (!ch->object_->IsDestroyed() && ch->object_->name() == part) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) return const_cast<Transform*>(cur);
        path = path.substr(slash + 1);
    }
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : object_->scene()->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    // A transform in no list, such as the root of a destroyed subtree, also reads 0.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts the other siblings, as this one is taken out first: in A, B, C, moving A to 1
// gives B, A, C. Sibling order does not affect the pose, so there is no Touch.
void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : object_->scene()->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Larger than any real list, so the clamp turns it into the end position.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace fw
