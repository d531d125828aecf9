#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace fw::detail {

int MaskFor(int group) {
    switch (group) {
        case kStaticSolid:
            return kDynamic | kBodyTrigger;
        case kDynamic:
            return kStaticSolid | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;
        case kKinematic:
            return kDynamic | kStaticTrigger | kBodyTrigger;
        case kStaticTrigger:
            return kDynamic | kKinematic | kBodyTrigger;
        case kBodyTrigger:
            return kStaticSolid | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;
        default:
            return 0;
    }
}

uint64_t ChainStamp(const Transform* t) {
    uint64_t s = 0;
    for (; t; t = t->parent()) s = std::max(s, t->changeStamp());
    return s;
}

uint64_t StampBelow(const Transform* t, const Transform* stop) {
    uint64_t s = 0;
    for (; t && t != stop; t = t->parent()) s = std::max(s, t->changeStamp());
    return s;
}

namespace {

BodyRec* BodyOfObject(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->body) return tag->body;
    return tag->collider ? tag->collider->body : nullptr;
}

// Broad-phase filter: the groups must accept each other, and two parts of one body never pair
// (so no contact within a body is ever computed, let alone reported).
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        BodyRec* b0 = BodyOfObject(static_cast<const btCollisionObject*>(p0->m_clientObject));
        BodyRec* b1 = BodyOfObject(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return !(b0 && b0 == b1);
    }
};

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Bullet's box keeps its collision margin inside the given extents; a margin wider than the box
// would turn it inside out, so thin boxes get a thinner margin.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, const Vector3& scale) {
    constexpr float kMinExtent = 1e-3f;
    switch (d.type) {
        case ColliderShape::Box: {
            Vector3 h = Abs(Vector3::Scale(d.size, scale)) * 0.5f;
            btVector3 half(std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()})));
            return box;
        }
        case ColliderShape::Sphere: {
            float r = d.radius * std::max({scale.x, scale.y, scale.z});
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case ColliderShape::Capsule: {
            float s[3] = {scale.x, scale.y, scale.z};
            int axis = std::clamp(d.direction, 0, 2);
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(d.radius * across, kMinExtent);
            float cylinder = std::max(0.0f, d.height * s[axis] - 2 * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

// World pose of a collider's shape. A controller's capsule stays upright and its centre is an
// offset along the world axes.
btTransform ShapePose(const ColliderRec& r) {
    const Transform* t = r.collider->transform();
    btTransform pose;
    if (r.isController) {
        pose.setIdentity();
        pose.setOrigin(ToBt(t->position() + Vector3::Scale(r.collider->center(), t->lossyScale())));
    } else {
        pose.setRotation(ToBt(t->rotation()));
        pose.setOrigin(ToBt(t->TransformPoint(r.collider->center())));
    }
    return pose;
}

btTransform OwnerPose(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

bool IsTriggerRec(const ColliderRec& r) {
    return r.collider->isTrigger() && !r.isController;
}

}  // namespace

WorldImpl::WorldImpl() {
    // Pools sized for a level (a few hundred colliders, tens of touching pairs) instead of Bullet's
    // 4096 entries each (3.6 MB); past them Bullet allocates from the heap, so nothing breaks.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static objects sleep and get their bounds refreshed only when we move them; Bullet would
    // otherwise recompute every static box's bounds on every step.
    world_->setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
    for (auto& r : colliders_) {
        if (r->object) world_->removeCollisionObject(r->object.get());
        r->collider->rec_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->rb) world_->removeRigidBody(b->rb.get());
        if (b->rigidbody) b->rigidbody->rec_ = nullptr;
        if (b->controller) b->controller->bodyRec_ = nullptr;
    }
    previous_.clear();
    snapshot_.clear();
    gathered_.clear();
    world_.reset();
    colliders_.clear();
    bodies_.clear();
    solver_.reset();
    broadphase_.reset();
    filter_.reset();
    dispatcher_.reset();
    config_.reset();
}

// --- registration -------------------------------------------------------------------------------

void WorldImpl::ColliderEnabled(Collider& c) {
    structureDirty_ = true;
    if (c.rec_) {
        c.rec_->registered = true;
        return;
    }
    auto r = std::make_unique<ColliderRec>();
    if (c.physicsId_ == 0) c.physicsId_ = nextColliderId_++;
    r->world = this;
    r->id = c.physicsId_;
    r->keep = c.SharedFromThis();
    r->collider = &c;
    r->isController = dynamic_cast<CharacterController*>(&c) != nullptr;
    r->tag.collider = r.get();
    c.rec_ = r.get();
    auto at = std::lower_bound(colliders_.begin(), colliders_.end(), r->id,
                               [](const std::unique_ptr<ColliderRec>& a, uint32_t id) { return a->id < id; });
    colliders_.insert(at, std::move(r));
}

void WorldImpl::ColliderDisabled(Collider& c) {
    if (!c.rec_) return;
    c.rec_->registered = false;
    structureDirty_ = true;
}

void WorldImpl::ColliderChanged(Collider& c) {
    if (!c.rec_) return;
    c.rec_->dirty = true;
    structureDirty_ = true;
}

void WorldImpl::ColliderDestroyed(Collider& c) {
    if (!c.rec_) return;
    // The scene frees destroyed objects at the end of the frame; the exit that this collider's
    // contacts still owe comes at the next step, and the receiver may look at its transform.
    for (Transform* t = c.transform(); t; t = t->parent())
        keepAlive_.push_back(t->gameObject()->SharedFromThis());
}

void WorldImpl::BodyEnabled(Component& owner, Rigidbody* rb, CharacterController* cc) {
    structureDirty_ = true;
    BodyRec*& slot = rb ? rb->rec_ : cc->bodyRec_;
    if (slot) {
        slot->registered = true;
        return;
    }
    auto b = std::make_unique<BodyRec>();
    b->world = this;
    b->id = nextBodyId_++;
    b->keep = owner.SharedFromThis();
    b->owner = &owner;
    b->rigidbody = rb;
    b->controller = cc;
    b->object = owner.gameObject();
    b->tag.body = b.get();
    slot = b.get();
    bodies_.push_back(std::move(b));
}

void WorldImpl::BodyDisabled(BodyRec* rec) {
    if (!rec) return;
    rec->registered = false;
    structureDirty_ = true;
}

void WorldImpl::BodyChanged(BodyRec* rec) {
    if (!rec) return;
    rec->rebuild = true;
    structureDirty_ = true;
}

size_t WorldImpl::colliderCount() const {
    size_t n = 0;
    for (auto& r : colliders_)
        if (r->registered && r->attached) ++n;
    return n;
}

void WorldImpl::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (auto& b : bodies_)
        if (b->rb && !b->builtKinematic && b->rigidbody->useGravity()) b->rb->setGravity(ToBt(g));
}

// --- structure ----------------------------------------------------------------------------------

BodyRec* WorldImpl::FindBody(SceneObject* o) const {
    for (Transform* t = o->transform(); t; t = t->parent()) {
        auto it = bodyOf_.find(t->gameObject());
        if (it != bodyOf_.end()) return it->second;
    }
    return nullptr;
}

// Runs when something was enabled, disabled, re-parented or re-shaped since the last pass: each
// collider is assigned to the body of its nearest ancestor, Bullet objects that no longer fit are
// taken out and rebuilt. Everything goes in id order so that two runs build identical worlds.
void WorldImpl::ResolveStructure() {
    if (!structureDirty_) return;
    structureDirty_ = false;

    bodyOf_.clear();
    for (auto& b : bodies_)
        if (b->registered) bodyOf_.emplace(b->object, b.get());

    std::vector<std::pair<ColliderRec*, BodyRec*>> homes;
    for (auto& r : colliders_) {
        BodyRec* want = r->registered ? FindBody(r->collider->gameObject()) : nullptr;
        bool fits = r->attached && want == r->body && !r->dirty && r->builtTrigger == IsTriggerRec(*r);
        if (r->registered && fits) continue;
        if (r->attached) Detach(*r);
        if (r->registered) homes.emplace_back(r.get(), want);
    }

    for (auto it = bodies_.begin(); it != bodies_.end();) {
        BodyRec& b = **it;
        if (b.registered) {
            ++it;
            continue;
        }
        if (b.rb && !b.builtKinematic) b.rigidbody->velocity_ = FromBt(b.rb->getLinearVelocity());
        RemoveBodyFromWorld(b);
        if (b.rigidbody) b.rigidbody->rec_ = nullptr;
        if (b.controller) b.controller->bodyRec_ = nullptr;
        it = bodies_.erase(it);
    }

    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(),
                                    [](const std::unique_ptr<ColliderRec>& r) {
                                        if (r->registered) return false;
                                        r->collider->rec_ = nullptr;
                                        return true;
                                    }),
                     colliders_.end());

    for (auto& [r, b] : homes) Attach(*r, b);
    for (auto& b : bodies_)
        if (b->rebuild) RebuildBody(*b);
}

void WorldImpl::Detach(ColliderRec& r) {
    if (r.object) {
        world_->removeCollisionObject(r.object.get());
        r.object.reset();
        r.shape.reset();
    } else if (r.body) {
        auto& ch = r.body->children;
        ch.erase(std::remove(ch.begin(), ch.end(), &r), ch.end());
        // The body's current compound still points at the shape until it is rebuilt.
        r.body->retired.push_back(std::move(r.shape));
        r.body->rebuild = true;
    }
    r.body = nullptr;
    r.attached = false;
}

void WorldImpl::Attach(ColliderRec& r, BodyRec* body) {
    r.body = body;
    r.dirty = false;
    r.attached = true;
    r.builtTrigger = IsTriggerRec(r);
    if (body && body->rigidbody && !r.builtTrigger) {
        r.bakedScale = Abs(r.collider->transform()->lossyScale());
        r.shape = MakeShape(r.collider->shape(), r.bakedScale);
        auto& ch = body->children;
        ch.insert(std::lower_bound(ch.begin(), ch.end(), &r,
                                   [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; }),
                  &r);
        body->rebuild = true;
        return;
    }
    BuildOwnObject(r);
}

void WorldImpl::BuildOwnObject(ColliderRec& r) {
    r.bakedScale = Abs(r.collider->transform()->lossyScale());
    r.shape = MakeShape(r.collider->shape(), r.bakedScale);
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    o.setUserPointer(&r.tag);
    o.setUserIndex(static_cast<int>(r.id));
    int flags = r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(1.0f);  // Bullet multiplies the two sides: the body's friction decides
    o.setRestitution(0.0f);
    btTransform pose = ShapePose(r);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    if (r.builtTrigger)
        r.group = r.body ? kBodyTrigger : kStaticTrigger;
    else
        r.group = r.body ? kKinematic : kStaticSolid;
    world_->addCollisionObject(&o, r.group, MaskFor(r.group));
    // Static objects sleep (Bullet skips them until something active comes near); objects that
    // belong to a body stay awake so that their pairs are always processed.
    o.forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.syncedStamp = ChainStamp(r.collider->transform());
}

void WorldImpl::RemoveBodyFromWorld(BodyRec& b) {
    if (b.rb) world_->removeRigidBody(b.rb.get());
    b.rb.reset();
    b.compound.reset();
    b.retired.clear();
    b.children.clear();
}

// Builds (or rebuilds) a rigid body's Bullet side: one compound of its solid colliders, mass and
// kind. Switching kind goes through here too: the body is taken out and added again with the
// group and mask of its new kind, with mass 0 when kinematic (a kinematic body with mass makes
// the solver overshoot) and gravity set after it is back in the world.
void WorldImpl::RebuildBody(BodyRec& b) {
    b.rebuild = false;
    if (!b.rigidbody) return;  // a controller's parts are own objects
    Rigidbody& rc = *b.rigidbody;
    const Transform* ot = b.object->transform();
    const bool kinematic = rc.isKinematic();
    const bool existed = b.rb != nullptr;
    const bool kindChanged = existed && b.builtKinematic != kinematic;

    btTransform pose = existed ? b.rb->getWorldTransform() : OwnerPose(ot);
    btVector3 linear = ToBt(rc.velocity_), angular = ToBt(rc.angularVelocity_);
    if (existed && !kindChanged && !kinematic) {
        linear = b.rb->getLinearVelocity();
        angular = b.rb->getAngularVelocity();
    }
    if (existed) world_->removeRigidBody(b.rb.get());

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    btTransform inverseOwner = OwnerPose(ot).inverse();
    for (ColliderRec* c : b.children) {
        compound->addChildShape(inverseOwner * ShapePose(*c), c->shape.get());
        c->syncedStamp = StampBelow(c->collider->transform(), ot);
    }
    const float mass = kinematic ? 0.0f : rc.mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic && !b.children.empty()) compound->calculateLocalInertia(mass, inertia);

    if (!existed) {
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, compound.get(), inertia);
        ci.m_startWorldTransform = pose;
        b.rb = std::make_unique<btRigidBody>(ci);
        b.rb->setUserPointer(&b.tag);
        b.rb->setUserIndex(-static_cast<int>(b.id));
        b.syncedStamp = ChainStamp(ot);
        b.lastWritten = pose;
    } else {
        b.rb->setCollisionShape(compound.get());
        b.rb->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound);
    b.retired.clear();
    b.ownerScale = Abs(ot->lossyScale());
    btRigidBody& rb = *b.rb;

    // setMassProps marks a massless body static; a kinematic body must not be.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setFriction(rc.friction());
    rb.setRestitution(0.0f);
    // Per-second drag as Bullet's damping fraction: v(1 s) = v0 * exp(-drag).
    rb.setDamping(1.0f - std::exp(-rc.drag()), 1.0f - std::exp(-rc.angularDrag()));
    const int c = rc.constraints();
    using namespace RigidbodyConstraints;
    rb.setLinearFactor(
        btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    rb.setAngularFactor(
        btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    const bool gravityOn = !kinematic && rc.useGravity();
    rb.setFlags(gravityOn ? (rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                          : (rb.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    rb.updateInertiaTensor();

    const int group = kinematic ? kKinematic : kDynamic;
    world_->addRigidBody(&rb, group, b.children.empty() ? 0 : MaskFor(group));
    rb.forceActivationState(DISABLE_DEACTIVATION);
    rb.setGravity(gravityOn ? ToBt(gravity_) : btVector3(0, 0, 0));
    if (kinematic) {
        linear.setZero();
        angular.setZero();
    }
    rb.setLinearVelocity(linear);
    rb.setAngularVelocity(angular);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.setInterpolationLinearVelocity(linear);
    rb.setInterpolationAngularVelocity(angular);
    world_->updateSingleAabb(&rb);
    b.builtKinematic = kinematic;
}

// --- poses --------------------------------------------------------------------------------------

void WorldImpl::Sync() {
    ResolveStructure();
    SyncPoses();
    // A collider whose world scale changed is rebuilt at once.
    if (structureDirty_) {
        ResolveStructure();
        SyncPoses();
    }
}

void WorldImpl::SyncPoses() {
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (!b.rb) continue;
        const Transform* ot = b.object->transform();
        uint64_t stamp = ChainStamp(ot);
        if (stamp != b.syncedStamp) {
            // Set from outside: a kinematic body moves there during the next step (Bullet derives
            // its velocity from the move); a dynamic one is teleported.
            btTransform pose = OwnerPose(ot);
            b.rb->setWorldTransform(pose);
            if (!b.builtKinematic) b.rb->setInterpolationWorldTransform(pose);
            b.syncedStamp = stamp;
            b.lastWritten = pose;
            world_->updateSingleAabb(b.rb.get());
            // The object was scaled: every collider's shape is rebuilt at the new size.
            if (Abs(ot->lossyScale()) != b.ownerScale) {
                b.ownerScale = Abs(ot->lossyScale());
                for (ColliderRec* c : b.children) c->dirty = true;
                structureDirty_ = structureDirty_ || !b.children.empty();
            }
        }
        bool childMoved = false;
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderRec& c = *b.children[i];
            uint64_t s = StampBelow(c.collider->transform(), ot);
            if (s == c.syncedStamp) continue;
            c.syncedStamp = s;
            if (Abs(c.collider->transform()->lossyScale()) != c.bakedScale) {
                c.dirty = true;
                structureDirty_ = true;
                continue;
            }
            b.compound->updateChildTransform(static_cast<int>(i), OwnerPose(ot).inverse() * ShapePose(c),
                                             false);
            childMoved = true;
        }
        if (childMoved) {
            b.compound->recalculateLocalAabb();
            world_->updateSingleAabb(b.rb.get());
        }
    }
    for (auto& r : colliders_)
        if (r->object) SyncOwnObject(*r, false);
}

void WorldImpl::SyncOwnObject(ColliderRec& r, bool force) {
    const Transform* t = r.collider->transform();
    uint64_t stamp = ChainStamp(t);
    if (!force && stamp == r.syncedStamp) return;
    r.syncedStamp = stamp;
    if (Abs(t->lossyScale()) != r.bakedScale) {
        r.dirty = true;
        structureDirty_ = true;
        return;
    }
    btTransform pose = ShapePose(r);
    r.object->setWorldTransform(pose);
    r.object->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(r.object.get());
}

// --- stepping -----------------------------------------------------------------------------------

void WorldImpl::Simulate(float seconds) {
    for (auto& b : bodies_)
        if (b->rb) b->preStepVelocity = b->rb->getLinearVelocity();
    // One substep of exactly `seconds`: Bullet's own accumulator would drop or split time.
    world_->stepSimulation(seconds, 0, seconds);
    ++steps;
}

void WorldImpl::WriteBack() {
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (!b.rb || b.builtKinematic) continue;
        const btTransform& pose = b.rb->getWorldTransform();
        if (pose == b.lastWritten) continue;
        Transform* ot = b.object->transform();
        ot->SetPosition(FromBt(pose.getOrigin()));
        // A body with frozen rotation keeps the transform's own rotation bit for bit.
        if ((b.rigidbody->constraints() & RigidbodyConstraints::FreezeRotation) !=
            RigidbodyConstraints::FreezeRotation)
            ot->SetRotation(FromBt(pose.getRotation()));
        b.lastWritten = pose;
        b.syncedStamp = ChainStamp(ot);
    }
}

}  // namespace fw::detail
