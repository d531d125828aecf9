/*
 * Keeps a capsule's dimensions, movement limits and last-move results, and hands the sweep itself
 * to PhysicsWorld::MoveController. Setters validate before storing; only radius and height go on
 * to ShapeChanged, because skin width and slope limit are not part of the ShapeDesc. Enabling
 * registers twice, first as a collider and then as a body, and disabling withdraws the two in the
 * same order.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"

namespace fw {

namespace {
const char* NameOf(const Component* c) {
    return c->gameObject() ? c->gameObject()->name().c_str() : "?";
}
}  // namespace

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

int CharacterController::Move(const Vector3& motion) {
    // Inactive and worldless cases share one path that clears the last results, so isGrounded()
    // does not go on answering from an earlier move.
    PhysicsWorld* w = isActiveAndEnabled() ? PhysicsWorld::Current() : nullptr;
    if (!w) {
        velocity_ = Vector3::zero();
        collisionFlags_ = CollisionFlags::None;
        return CollisionFlags::None;
    }
    return w->MoveController(*this, motion);
}

void CharacterController::SetRadius(float r) {
    // The finite test refuses infinity, which r > 0 alone would accept.
    if (!(std::isfinite(r) && r > 0)) {
        Log::ErrorF("CharacterController on {}: radius {} must be positive; kept {}", NameOf(this), r,
                    radius_);
        return;
    }
    if (radius_ == r) return;
    radius_ = r;
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    if (!(std::isfinite(h) && h >= 0)) {
        Log::ErrorF("CharacterController on {}: height {} must not be negative; kept {}", NameOf(this), h,
                    height_);
        return;
    }
    if (height_ == h) return;
    height_ = h;
    ShapeChanged();
}

void CharacterController::SetSkinWidth(float w) {
    if (!(std::isfinite(w) && w >= 0)) {
        Log::ErrorF("CharacterController on {}: skinWidth {} must not be negative; kept {}", NameOf(this), w,
                    skinWidth_);
        return;
    }
    skinWidth_ = w;
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!(std::isfinite(degrees) && degrees >= 0 && degrees <= 90)) {
        Log::ErrorF("CharacterController on {}: slopeLimit {} must lie in [0, 90]; kept {}", NameOf(this),
                    degrees, slopeLimit_);
        return;
    }
    slopeLimit_ = degrees;
}

void CharacterController::Load(const nlohmann::json& j) {
    Collider::Load(j);
    // Values go through the setters, so a bad prefab number is logged and the current value stays.
    float f = radius_;
    if (ReadField(j, "radius", f)) SetRadius(f);
    f = height_;
    if (ReadField(j, "height", f)) SetHeight(f);
    f = skinWidth_;
    if (ReadField(j, "skinWidth", f)) SetSkinWidth(f);
    f = slopeLimit_;
    if (ReadField(j, "slopeLimit", f)) SetSlopeLimit(f);
}

ShapeDesc CharacterController::shape() const {
    ShapeDesc d;
    d.type = ColliderShape::Capsule;
    d.radius = radius_;
    d.height = height_;
    // The axis is fixed to y, unlike CapsuleCollider, where it is a setting.
    d.direction = 1;
    return d;
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->impl_->BodyEnabled(*this, nullptr, this);
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    // The record names the world that holds the body, so removal does not depend on which world is
    // current now.
    if (bodyRec_) bodyRec_->world->BodyDisabled(bodyRec_);
    velocity_ = Vector3::zero();
}

}  // namespace fw
