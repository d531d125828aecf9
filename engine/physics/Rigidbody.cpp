/*
 * Holds a body's settings and hands them to the physics world. The setters for kind, mass,
 * damping, friction and locks store the value and call Changed, which only flags the world's
 * record; WorldImpl rebuilds the Bullet body from the fields at its next Sync. Without a record,
 * the fields wait for the first build.
 */
#include "engine/physics/Rigidbody.h"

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

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

Vector3 Rigidbody::velocity() const {
    // builtKinematic is the kind Bullet holds now and lags isKinematic_ until the rebuild, so the
    // live velocity is read while the built body is still dynamic.
    if (rec_ && rec_->rb && !rec_->builtKinematic) return detail::FromBt(rec_->rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    // A rebuild that keeps the body dynamic carries over Bullet's velocity, not velocity_, so the
    // value must be written here; with a switch of kind pending, the rebuild reads velocity_.
    if (rec_ && rec_->rb && !rec_->builtKinematic && !isKinematic_) {
        rec_->rb->setLinearVelocity(detail::ToBt(v));
        rec_->rb->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (rec_ && rec_->rb && !rec_->builtKinematic) return detail::FromBt(rec_->rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (rec_ && rec_->rb && !rec_->builtKinematic && !isKinematic_) {
        rec_->rb->setAngularVelocity(detail::ToBt(w));
        rec_->rb->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // A rebuild that changes the kind starts from these fields; a SetVelocity after this call
    // still counts.
    if (!kinematic) {
        velocity_ = Vector3::zero();
        angularVelocity_ = Vector3::zero();
    }
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetMass(float kg) {
    // The negated test refuses NaN too; Bullet treats mass 0 as immovable.
    if (!(std::isfinite(kg) && kg > 0)) {
        Log::ErrorF("Rigidbody on {}: mass {} must be positive; kept {}", NameOf(this), kg, mass_);
        return;
    }
    if (mass_ == kg) return;
    mass_ = kg;
    Changed();
}

void Rigidbody::SetDrag(float d) {
    // RebuildBody turns drag into the fraction 1 - exp(-drag): 0 loses nothing, 1 loses about 63%
    // of the speed per second.
    if (!(std::isfinite(d) && d >= 0)) {
        Log::ErrorF("Rigidbody on {}: drag {} must not be negative; kept {}", NameOf(this), d, drag_);
        return;
    }
    if (drag_ == d) return;
    drag_ = d;
    Changed();
}

void Rigidbody::SetAngularDrag(float d) {
    if (!(std::isfinite(d) && d >= 0)) {
        Log::ErrorF("Rigidbody on {}: angularDrag {} must not be negative; kept {}", NameOf(this), d,
                    angularDrag_);
        return;
    }
    if (angularDrag_ == d) return;
    angularDrag_ = d;
    Changed();
}

void Rigidbody::SetFriction(float f) {
    if (!(std::isfinite(f) && f >= 0)) {
        Log::ErrorF("Rigidbody on {}: friction {} must not be negative; kept {}", NameOf(this), f, friction_);
        return;
    }
    if (friction_ == f) return;
    friction_ = f;
    Changed();
}

void Rigidbody::SetConstraints(int flags) {
    flags &= RigidbodyConstraints::FreezeAll;
    if (constraints_ == flags) return;
    constraints_ = flags;
    Changed();
}

bool Rigidbody::freezeRotation() const {
    return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Freeing clears single-axis rotation locks too: 20 becomes 4, which keeps the Y position
    // lock.
    SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

Vector3 Rigidbody::position() const {
    // A transform set since the last sync does not show here until the next one.
    if (rec_ && rec_->rb) return detail::FromBt(rec_->rb->getWorldTransform().getOrigin());
    return transform() ? transform()->position() : Vector3::zero();
}

void Rigidbody::Load(const nlohmann::json& j) {
    float f = mass_;
    if (ReadField(j, "mass", f)) SetMass(f);
    f = drag_;
    if (ReadField(j, "drag", f)) SetDrag(f);
    f = angularDrag_;
    if (ReadField(j, "angularDrag", f)) SetAngularDrag(f);
    f = friction_;
    if (ReadField(j, "friction", f)) SetFriction(f);
    bool b = useGravity_;
    if (ReadField(j, "useGravity", b)) SetUseGravity(b);
    b = isKinematic_;
    if (ReadField(j, "isKinematic", b)) SetIsKinematic(b);
    int c = constraints_;
    // Must come before freezeRotation, which edits these bits: 14 with true gives 126, 112 with
    // false gives 0.
    if (ReadField(j, "constraints", c)) {
        if (c & ~RigidbodyConstraints::FreezeAll)
            Log::ErrorF("Rigidbody on {}: constraints {} has unknown bits; they are ignored", NameOf(this),
                        c);
        SetConstraints(c);
    }
    b = freezeRotation();
    if (ReadField(j, "freezeRotation", b)) SetFreezeRotation(b);
    // Read after isKinematic, because switching to dynamic zeroes velocity_.
    Vector3 v = velocity_;
    if (ReadField(j, "velocity", v)) SetVelocity(v);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->impl_->BodyEnabled(*this, this, nullptr);
}

void Rigidbody::OnDisable() {
    // Only marks the record; ResolveStructure later saves a dynamic body's linear velocity and
    // drops it, so enabling again before then keeps the same Bullet body.
    if (rec_) rec_->world->BodyDisabled(rec_);
}

void Rigidbody::Changed() {
    if (rec_) rec_->world->BodyChanged(rec_);
}

}  // namespace fw
