// Queries against the world: rays and the character controller's sweep-and-slide.

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/WorldImpl.h"

namespace fw::detail {

namespace {

const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

bool InLayers(const ColliderRec* c, int layerMask) {
    return ((static_cast<unsigned>(layerMask) >> c->collider->gameObject()->layer()) & 1u) != 0;
}

// Closest solid hit on the given layers. Bullet's stock callback would stop at triggers; a
// compound child is matched to its collider through the child index Bullet reports.
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(int layerMask) : layerMask_(layerMask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o->hasContactResponse()) return false;
        const ObjectTag* tag = TagOf(o);
        if (!tag) return false;
        return !tag->collider || InLayers(tag->collider, layerMask_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = TagOf(r.m_collisionObject);
        ColliderRec* c = tag->collider;
        if (!c && tag->body) {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const auto& ch = tag->body->children;
            if (index >= 0 && index < static_cast<int>(ch.size())) c = ch[static_cast<size_t>(index)];
            if (c && !InLayers(c, layerMask_)) c = nullptr;
        }
        if (!c || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    ColliderRec* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    int layerMask_;
};

BodyRec* BodyOf(const btCollisionObject* o) {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return nullptr;
    return tag->body ? tag->body : (tag->collider ? tag->collider->body : nullptr);
}

// What a controller sweeps against: solid colliders of other bodies and statics.
bool Blocks(const btCollisionObject* o, const BodyRec* self) {
    return o->hasContactResponse() && TagOf(o) && BodyOf(o) != self;
}

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btVector3& from, const btVector3& to, const BodyRec* self)
        : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the capsule rests against while moving away from it does not stop it.
        if (n.dot(direction_) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const BodyRec* self_;
    btVector3 direction_;
};

// The deepest overlap of the controller with a static or kinematic solid.
class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const btCollisionObject* self, const BodyRec* body) : self_(self), body_(body) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return proxy->m_collisionFilterGroup != kDynamic && Blocks(o, body_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= 1e-4f || depth <= deepest) return 0;
        // The normal points from the second object towards the first.
        btVector3 n = cp.m_normalWorldOnB;
        if (w0->getCollisionObject() != self_) n = -n;
        deepest = depth;
        push = n * depth;
        return 0;
    }

    float deepest = 0;
    btVector3 push{0, 0, 0};

private:
    const btCollisionObject* self_;
    const BodyRec* body_;
};

}  // namespace

bool WorldImpl::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                        int layerMask) {
    hit = RaycastHit{};
    float length = direction.magnitude();
    if (!(length > 1e-6f) || !(maxDistance > 0) || !std::isfinite(length)) return false;
    Sync();
    btVector3 from = ToBt(origin);
    btVector3 dir = ToBt(direction / length);
    // An unlimited ray ends just past the far corner of everything in the world: Bullet's ray
    // tests lose precision over very long rays, and nothing lies beyond.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    float reach = 1.0f;
    for (int corner = 0; corner < 8; ++corner) {
        btVector3 p(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(), corner & 4 ? hi.z() : lo.z());
        reach = std::max(reach, (p - from).length() + 1.0f);
    }
    float rayLength = maxDistance < reach ? maxDistance : reach;
    btVector3 to = from + dir * rayLength;
    RayCallback cb(layerMask);
    world_->rayTest(from, to, cb);
    if (!cb.hit) return false;
    float f = cb.m_closestHitFraction;
    hit.point = FromBt(from.lerp(to, f));
    hit.distance = rayLength * f;
    hit.normal = FromBt(cb.normal).normalized();
    hit.collider = cb.hit->collider;
    return true;
}

// Sweep-and-slide: push out of whatever closed in, then sweep the capsule along the rest of the
// move up to four times, stopping a skin's width off each surface hit and keeping only the part
// of the rest that runs along it. Bullet's kinematic character controller is not used: its up
// axis defaults to x, it lays the capsule on its side until warped, and it leaves penetrations.
int WorldImpl::MoveController(CharacterController& cc, const Vector3& motion, float deltaTime) {
    Sync();
    ColliderRec* self = cc.rec_;
    if (!self || !self->object || !self->body) {
        cc.velocity_ = Vector3::zero();
        cc.collisionFlags_ = CollisionFlags::None;
        return CollisionFlags::None;
    }
    btCollisionObject& object = *self->object;
    auto* shape = static_cast<btConvexShape*>(self->shape.get());
    const BodyRec* body = self->body;
    const float skin = std::max(cc.skinWidth(), 0.0f);
    const float groundCos = std::cos(std::clamp(cc.slopeLimit(), 0.0f, 90.0f) * Mathf::Deg2Rad);

    btTransform pose = object.getWorldTransform();
    const btVector3 start = pose.getOrigin();
    btVector3 pos = start;

    for (int i = 0; i < 3; ++i) {
        PenetrationCallback pcb(&object, body);
        world_->contactTest(&object, pcb);
        if (pcb.deepest <= 0) break;
        pos += pcb.push + pcb.push.normalized() * skin;
        pose.setOrigin(pos);
        object.setWorldTransform(pose);
    }

    int flags = CollisionFlags::None;
    btVector3 remaining = ToBt(motion);
    for (int bend = 0; bend < 4; ++bend) {
        float len = remaining.length();
        if (len < 1e-6f) break;
        btVector3 dir = remaining / len;
        btTransform from(btQuaternion::getIdentity(), pos);
        btTransform to(btQuaternion::getIdentity(), pos + remaining);
        SweepCallback cb(pos, pos + remaining, body);
        world_->convexSweepTest(shape, from, to, cb);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        btVector3 n = cb.m_hitNormalWorld.normalized();
        float travel = cb.m_closestHitFraction * len;
        // Stop a skin's width off the surface, measured along its normal so a grazing approach
        // keeps the same gap as a head-on one.
        pos += dir * travel + n * skin;
        if (n.y() >= groundCos)
            flags |= CollisionFlags::Below;
        else if (n.y() <= -groundCos)
            flags |= CollisionFlags::Above;
        else
            flags |= CollisionFlags::Sides;
        btVector3 rest = remaining - dir * travel;
        rest -= n * rest.dot(n);
        remaining = rest;
    }

    pose.setOrigin(pos);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(&object);
    Vector3 moved = FromBt(pos - start);
    Transform* t = cc.transform();
    t->SetPosition(t->position() + moved);
    self->syncedStamp = ChainStamp(t);
    cc.velocity_ = deltaTime > 0 ? moved / deltaTime : Vector3::zero();
    cc.collisionFlags_ = flags;
    return flags;
}

}  // namespace fw::detail
