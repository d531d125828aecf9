/*
 * Connects collider components to the physics world and holds the dimensions of the box, sphere
 * and capsule. Setters validate, store, then notify through ShapeChanged; lifecycle hooks report
 * enabling, disabling, destruction and re-parenting. The link is rec_, null while the collider is
 * unregistered, so a setter called then just stores its value. Dimensions are handed out by the
 * virtual shape(), which builds a new ShapeDesc from the current fields on each call.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"

namespace fw {

namespace {
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    if (center_ == c) return;
    center_ = c;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Static colliders have no body to follow, and a body that belongs to a character controller
    // has a null rigidbody, so both end in null.
    return rec_ && rec_->attached && rec_->body ? rec_->body->rigidbody : nullptr;
}

void Collider::Load(const nlohmann::json& j) {
    bool b = isTrigger_;
    if (ReadField(j, "isTrigger", b)) SetIsTrigger(b);
    Vector3 c = center_;
    if (ReadField(j, "center", c)) SetCenter(c);
    // Read after the trigger flag and centre, so those are in place if this enables the collider.
    // Derived classes read their dimensions later still, and their setters notify the world if it
    // is registered by then.
    b = enabled();
    if (ReadField(j, "enabled", b)) SetEnabled(b);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->impl_->ColliderEnabled(*this);
}

void Collider::OnDisable() {
    // Uses the world stored in the record, not the current one, so the collider leaves the world
    // it entered.
    if (rec_) rec_->world->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    if (rec_) rec_->world->ColliderDestroyed(*this);
}

void Collider::OnTransformParentChanged() {
    // A new parent can put the collider under a different body, so the world is told that the
    // hierarchy changed, not just this shape.
    if (rec_) rec_->world->HierarchyChanged();
}

void Collider::ShapeChanged() {
    if (rec_) rec_->world->ColliderChanged(*this);
}

// --- BoxCollider --------------------------------------------------------------------------------

void BoxCollider::SetSize(const Vector3& s) {
    // Negating the whole test also refuses NaN, since every comparison with it is false: (1, NaN,
    // 1) is rejected, while the flat box (1, 0, 1) passes. Testing for s.x < 0 and so on would let
    // NaN in.
    if (!(s.x >= 0 && s.y >= 0 && s.z >= 0)) {
        Log::ErrorF("BoxCollider on {}: size {} must not be negative; kept {}",
                    gameObject() ? gameObject()->name() : "?", ToString(s), ToString(size_));
        return;
    }
    if (size_ == s) return;
    size_ = s;
    ShapeChanged();
}

void BoxCollider::Load(const nlohmann::json& j) {
    Collider::Load(j);
    Vector3 s = size_;
    if (ReadField(j, "size", s)) SetSize(s);
}

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.type = ColliderShape::Box;
    d.size = size_;
    return d;
}

// --- SphereCollider -----------------------------------------------------------------------------

void SphereCollider::SetRadius(float r) {
    if (!Positive(r)) {
        Log::ErrorF("SphereCollider on {}: radius {} must be positive; kept {}",
                    gameObject() ? gameObject()->name() : "?", r, radius_);
        return;
    }
    if (radius_ == r) return;
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::Load(const nlohmann::json& j) {
    Collider::Load(j);
    float r = radius_;
    if (ReadField(j, "radius", r)) SetRadius(r);
}

ShapeDesc SphereCollider::shape() const {
    ShapeDesc d;
    d.type = ColliderShape::Sphere;
    d.radius = radius_;
    return d;
}

// --- CapsuleCollider ----------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float r) {
    if (!Positive(r)) {
        Log::ErrorF("CapsuleCollider on {}: radius {} must be positive; kept {}",
                    gameObject() ? gameObject()->name() : "?", r, radius_);
        return;
    }
    if (radius_ == r) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    // Zero is allowed because a height below twice the radius just means a sphere. The radius is
    // not consulted, so the two can be set in either order.
    if (!(std::isfinite(h) && h >= 0)) {
        Log::ErrorF("CapsuleCollider on {}: height {} must not be negative; kept {}",
                    gameObject() ? gameObject()->name() : "?", h, height_);
        return;
    }
    if (height_ == h) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::ErrorF("CapsuleCollider on {}: direction {} must be 0 (x), 1 (y) or 2 (z); kept {}",
                    gameObject() ? gameObject()->name() : "?", axis, direction_);
        return;
    }
    if (direction_ == axis) return;
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Load(const nlohmann::json& j) {
    Collider::Load(j);
    float f = radius_;
    if (ReadField(j, "radius", f)) SetRadius(f);
    f = height_;
    if (ReadField(j, "height", f)) SetHeight(f);
    int axis = direction_;
    if (ReadField(j, "direction", axis)) SetDirection(axis);
}

ShapeDesc CapsuleCollider::shape() const {
    ShapeDesc d;
    d.type = ColliderShape::Capsule;
    d.radius = radius_;
    // Height includes both caps: with the defaults, 2 - 2 × 0.5 leaves a straight middle part of
    // length 1.
    d.height = height_;
    d.direction = direction_;
    return d;
}

}  // namespace fw
