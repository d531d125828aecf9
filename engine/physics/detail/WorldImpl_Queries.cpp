// Queries against the world: rays and the character controller's sweep-and-slide.

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/WorldImpl.h"

namespace fw::detail {

namespace {

const ObjectTag* TagOf(const btCollisionObject* o) {
    return static_cast<const ObjectTag*>(o->getUserPointer());
}

bool InLayers(const ColliderRec* c, int layerMask) {
    return ((static_cast<unsigned>(layerMask) >> c->collider->gameObject()->layer()) & 1u) != 0;
}

// Exact entry of a ray into one of our primitives, in world space: `o` is the origin, `d` a unit
// direction. Returns the entry distance in [0, maxT] and the outward normal there; false when
// the ray misses or starts inside. Bullet's own ray test (GJK based) was measured to miss a box
// when the ray started within 0.01 of its surface, even from outside.
bool RayBox(const btBoxShape& box, const btTransform& pose, const btVector3& o, const btVector3& d,
            float maxT, float& t, btVector3& n) {
    const btMatrix3x3& basis = pose.getBasis();
    btVector3 lo = basis.transpose() * (o - pose.getOrigin());
    btVector3 ld = basis.transpose() * d;
    btVector3 h = box.getHalfExtentsWithMargin();
    float tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < 1e-9f) {
            if (std::fabs(lo[i]) > h[i]) return false;
            continue;
        }
        float inv = 1.0f / ld[i];
        float t1 = (-h[i] - lo[i]) * inv, t2 = (h[i] - lo[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0 || tNear > maxT) return false;
    btVector3 ln(0, 0, 0);
    ln[axis] = ld[axis] > 0 ? -1.0f : 1.0f;
    t = tNear;
    n = basis * ln;
    return true;
}

bool RaySphere(const btVector3& c, float r, const btVector3& o, const btVector3& d, float& t) {
    btVector3 oc = o - c;
    float b = oc.dot(d);
    float q = oc.dot(oc) - r * r;
    if (q < 0) return false;  // inside
    float h = b * b - q;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    return t >= 0;
}

bool RayCapsule(const btCapsuleShape& cap, const btTransform& pose, const btVector3& o, const btVector3& d,
                float maxT, float& t, btVector3& n) {
    btVector3 axis(0, 0, 0);
    axis[cap.getUpAxis()] = cap.getHalfHeight();
    btVector3 a = pose * -axis, b = pose * axis;
    float r = cap.getRadius();
    btVector3 ba = b - a;
    float baba = ba.dot(ba);
    auto closestOnAxis = [&](const btVector3& p) {
        float s = baba > 0 ? std::clamp((p - a).dot(ba) / baba, 0.0f, 1.0f) : 0.0f;
        return a + ba * s;
    };
    if ((o - closestOnAxis(o)).length2() < r * r) return false;  // inside
    float best = BT_LARGE_FLOAT;
    float ts;
    if (RaySphere(a, r, o, d, ts)) best = std::min(best, ts);
    if (RaySphere(b, r, o, d, ts)) best = std::min(best, ts);
    if (baba > 0) {
        btVector3 oa = o - a;
        float bard = ba.dot(d), baoa = ba.dot(oa);
        float A = baba - bard * bard;
        if (A > 1e-9f) {
            float B = baba * oa.dot(d) - baoa * bard;
            float C = baba * oa.dot(oa) - baoa * baoa - r * r * baba;
            float h = B * B - A * C;
            if (h >= 0) {
                float tc = (-B - std::sqrt(h)) / A;
                float y = baoa + tc * bard;
                if (tc >= 0 && y > 0 && y < baba) best = std::min(best, tc);
            }
        }
    }
    if (best > maxT) return false;
    t = best;
    btVector3 p = o + d * t;
    n = (p - closestOnAxis(p)).normalized();
    return true;
}

bool RayShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& o, const btVector3& d,
              float maxT, float& t, btVector3& n) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return RayBox(*static_cast<const btBoxShape*>(shape), pose, o, d, maxT, t, n);
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape*>(shape)->getRadius();
            if (!RaySphere(pose.getOrigin(), r, o, d, t) || t > maxT) return false;
            n = (o + d * t - pose.getOrigin()).normalized();
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE:
            return RayCapsule(*static_cast<const btCapsuleShape*>(shape), pose, o, d, maxT, t, n);
        default:
            return false;
    }
}

// Visits the objects whose bounds the ray crosses and keeps the closest solid hit on the layers;
// a compound body's children are tested one by one, each with its own object's layer.
class RayCallback : public btBroadphaseRayCallback {
  public:
    RayCallback(const btVector3& from, const btVector3& dir, float length, int layerMask)
        : from_(from), dir_(dir), layerMask_(layerMask), closest_(length) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o->hasContactResponse()) return true;
        const ObjectTag* tag = TagOf(o);
        if (!tag) return true;
        if (tag->collider) {
            if (InLayers(tag->collider, layerMask_))
                Test(tag->collider, o->getCollisionShape(), o->getWorldTransform());
            return true;
        }
        if (!tag->body || !tag->body->compound) return true;
        const btCompoundShape& compound = *tag->body->compound;
        const auto& ch = tag->body->children;
        for (int i = 0; i < compound.getNumChildShapes() && i < static_cast<int>(ch.size()); ++i)
            if (InLayers(ch[static_cast<size_t>(i)], layerMask_))
                Test(ch[static_cast<size_t>(i)], compound.getChildShape(i),
                     o->getWorldTransform() * compound.getChildTransform(i));
        return true;
    }

    ColliderRec* hit = nullptr;
    float distance = 0;
    btVector3 normal{0, 0, 0};

  private:
    void Test(ColliderRec* c, const btCollisionShape* shape, const btTransform& pose) {
        float t;
        btVector3 n;
        if (!RayShape(shape, pose, from_, dir_, closest_, t, n)) return;
        // Ties go to the lower id, whatever order the broad phase visits objects in.
        if (hit && (t > closest_ || (t == closest_ && c->id > hit->id))) return;
        closest_ = t;
        distance = t;
        normal = n;
        hit = c;
    }

    btVector3 from_, dir_;
    int layerMask_;
    float closest_;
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
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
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
    // An unlimited ray ends just past the far corner of everything in the world: the broad phase
    // then walks a bounded segment, and nothing lies beyond.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    float reach = 1.0f;
    for (int corner = 0; corner < 8; ++corner) {
        btVector3 p(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(), corner & 4 ? hi.z() : lo.z());
        reach = std::max(reach, (p - from).length() + 1.0f);
    }
    float rayLength = maxDistance < reach ? maxDistance : reach;
    // Bodies rest up to the contact tolerance deep in what they stand on, and a ray that starts
    // inside a shape never hits it: a ray from a character's feet would miss the floor it stands
    // on. The test starts that much behind the origin; a surface met within that margin counts
    // as met at distance 0.
    const float backoff = gContactBreakingThreshold;
    btVector3 start = from - dir * backoff;
    float testLength = rayLength + backoff;
    RayCallback cb(start, dir, testLength, layerMask);
    broadphase_->rayTest(start, start + dir * testLength, cb);
    if (!cb.hit) return false;
    hit.point = FromBt(start + dir * cb.distance);
    hit.distance = std::max(0.0f, cb.distance - backoff);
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
