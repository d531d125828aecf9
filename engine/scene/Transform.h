#pragma once
// The pose of a scene object relative to its parent, and the object tree itself (parent and
// ordered children). World values are derived from the chain of parents on every read.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace fw {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject* owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* gameObject() const { return object_; }

    /// World position (world units).
    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    /// Position relative to the parent, in the parent's space.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    /// World rotation.
    Quaternion rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    /// World Euler angles in degrees (each in [0, 360)).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    /// Product of the local scales up the chain (ignores skew from rotated non-uniform scales).
    Vector3 lossyScale() const;

    /// World-space unit axes of the object.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& dir) { SetRotation(Quaternion::LookRotation(dir)); }

    /// Local point to world point.
    Vector3 TransformPoint(const Vector3& local) const;
    /// World point to local point (a zero scale axis maps to 0).
    Vector3 InverseTransformPoint(const Vector3& world) const;
    /// Local direction to world direction (rotation only).
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    /// Turns forward toward `worldTarget` with up as close to `worldUp` as possible.
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());
    /// Moves by `delta` in world space.
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    /// Rotates by Euler degrees about the object's own axes.
    void Rotate(const Vector3& eulerDegrees) {
        SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees));
    }

    /// Parent transform; null for a root.
    Transform* parent() const { return parent_; }
    /// Re-parents (null: to the root). With worldPositionStays the world pose is kept, otherwise
    /// the local values are. Refuses (returns false) to parent under itself or a descendant.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    /// Topmost ancestor (itself for a root).
    Transform* root();

    int childCount() const { return static_cast<int>(children_.size()); }
    /// The i-th child in sibling order; null when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Child by name or by a "a/b/c" path of direct-child names; null when any step is missing.
    Transform* Find(std::string_view path) const;
    /// Position among the parent's children (or among root objects).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// True if this is `other` or lies below it.
    bool IsChildOf(const Transform* other) const;

    /// A process-wide counter value taken whenever this transform's local pose, scale or parent
    /// changes; an ancestor's change does not touch it (walk the parents for the world pose).
    /// Caches of derived world values compare it instead of recomputing the pose.
    uint64_t changeStamp() const { return stamp_; }

  private:
    friend class SceneObject;
    friend class Scene;
    static uint64_t NextStamp() {
        static uint64_t last = 0;
        return ++last;
    }
    void Touch() { stamp_ = NextStamp(); }

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    uint64_t stamp_ = NextStamp();  // see changeStamp()
};

}  // namespace fw
