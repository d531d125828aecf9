// Contact reporting: after each step the touching pairs are read from Bullet's persistent
// manifolds, compared with the previous step's, and the differences are dispatched.
//
// Why manifolds: ghost objects only know bounding-box overlap, and Bullet's global contact
// started/ended callbacks fire in the middle of the narrow phase, where game code must not run.
// Two measured traps shape the reading:
// - a trigger pair (no contact response) keeps a stale point until its broad-phase pair dies,
//   which made exits late by a fifth of a unit; its manifold is cleared after every read, so the
//   next step sees only fresh points;
// - a resting solid contact flickers across distance 0, so a solid pair touches while its
//   manifold holds any point at all, not while some distance is <= 0.

#include <algorithm>
#include <tuple>

#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace fw::detail {

namespace {

bool KeyLess(const PairState& a, const PairState& b) {
    return std::tie(a.idA, a.idB, a.trigger) < std::tie(b.idA, b.idB, b.trigger);
}
bool KeyEqual(const PairState& a, const PairState& b) {
    return a.idA == b.idA && a.idB == b.idB && a.trigger == b.trigger;
}

}  // namespace

ColliderRec* WorldImpl::Resolve(const btCollisionObject* o, int childIndex) const {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const auto& ch = tag->body->children;
    if (childIndex >= 0 && childIndex < static_cast<int>(ch.size()))
        return ch[static_cast<size_t>(childIndex)];
    return ch.size() == 1 ? ch[0] : nullptr;
}

void WorldImpl::FillSide(PairState& p, ColliderRec* c, bool sideA) {
    std::shared_ptr<SceneObject> owner;
    std::shared_ptr<Component> rigidbody;
    Vector3 velocity;
    if (BodyRec* b = c->body) {
        owner = b->object->SharedFromThis();
        if (b->rigidbody) {
            rigidbody = b->keep;
            velocity = FromBt(b->preStepVelocity);
        } else if (b->controller) {
            velocity = b->controller->velocity();
        }
    }
    auto object = c->collider->gameObject()->SharedFromThis();
    if (sideA) {
        p.idA = c->id;
        p.colliderA = c->keep;
        p.objectA = std::move(object);
        p.ownerA = std::move(owner);
        p.rigidbodyA = std::move(rigidbody);
        p.velocityA = velocity;
    } else {
        p.idB = c->id;
        p.colliderB = c->keep;
        p.objectB = std::move(object);
        p.ownerB = std::move(owner);
        p.rigidbodyB = std::move(rigidbody);
        p.velocityB = velocity;
    }
}

void WorldImpl::GatherContacts() {
    gathered_.clear();
    uint64_t seq = 0;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Points of one manifold belong to one pair unless a compound is involved.
        auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        const bool compound = (t0 && t0->body) || (t1 && t1->body);
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRec* c0 = Resolve(o0, pt.m_index0);
            ColliderRec* c1 = Resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!c0->body && !c1->body) continue;
            if (c0->body == c1->body) continue;
            PairState p;
            p.trigger = trigger;
            p.seq = seq++;
            bool zeroIsA = c0->id < c1->id;
            FillSide(p, zeroIsA ? c0 : c1, true);
            FillSide(p, zeroIsA ? c1 : c0, false);
            // Bullet's normal points from body 1 towards body 0.
            btVector3 n = pt.m_normalWorldOnB;
            p.normal = FromBt(zeroIsA ? n : -n);
            p.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            gathered_.push_back(std::move(p));
            if (!compound) break;
        }
        if (trigger) m->clearManifold();
    }
    std::sort(gathered_.begin(), gathered_.end(), [](const PairState& a, const PairState& b) {
        return std::tie(a.idA, a.idB, a.trigger, a.seq) < std::tie(b.idA, b.idB, b.trigger, b.seq);
    });
    gathered_.erase(std::unique(gathered_.begin(), gathered_.end(), KeyEqual), gathered_.end());

    // Compare with the previous step: exits, then enters, then stays, each in pair order.
    snapshot_.clear();
    events_.clear();
    std::vector<ContactEvent> enters, stays;
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < gathered_.size()) {
        bool takeOld = j == gathered_.size() || (i < previous_.size() && KeyLess(previous_[i], gathered_[j]));
        bool takeNew = i == previous_.size() || (j < gathered_.size() && KeyLess(gathered_[j], previous_[i]));
        if (takeOld) {
            if (previous_[i].trigger) {
                snapshot_.push_back(previous_[i]);
                events_.push_back({EventKind::TriggerExit, snapshot_.size() - 1});
            }
            ++i;
        } else if (takeNew) {
            snapshot_.push_back(gathered_[j]);
            EventKind k = gathered_[j].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
            enters.push_back({k, snapshot_.size() - 1});
            ++j;
        } else {
            if (gathered_[j].trigger) {
                snapshot_.push_back(gathered_[j]);
                stays.push_back({EventKind::TriggerStay, snapshot_.size() - 1});
            }
            ++i;
            ++j;
        }
    }
    events_.insert(events_.end(), enters.begin(), enters.end());
    events_.insert(events_.end(), stays.begin(), stays.end());
    previous_.swap(gathered_);
    gathered_.clear();
}

void WorldImpl::Dispatch() {
    // Colliders destroyed from here on keep their ancestors until the dispatch after this one,
    // which reports their exits.
    std::vector<std::shared_ptr<SceneObject>> release;
    release.swap(keepAlive_);
    dispatching_ = true;
    for (const ContactEvent& e : events_) {
        Deliver(e, true);
        Deliver(e, false);
    }
    dispatching_ = false;
    events_.clear();
    snapshot_.clear();
}

// Calls the hook of every component of one side's objects: the collider's own object, then its
// body object when that is another one. A receiver destroyed meanwhile is skipped; everything
// else in the snapshot is delivered as it stood when the step ended.
void WorldImpl::Deliver(const ContactEvent& e, bool sideA) {
    const PairState& p = snapshot_[e.pair];
    SceneObject* object = (sideA ? p.objectA : p.objectB).get();
    SceneObject* owner = (sideA ? p.ownerA : p.ownerB).get();
    auto* self = static_cast<Collider*>((sideA ? p.colliderA : p.colliderB).get());
    auto* other = static_cast<Collider*>((sideA ? p.colliderB : p.colliderA).get());

    Collision collision;
    if (e.kind == EventKind::CollisionEnter) {
        SceneObject* otherOwner = (sideA ? p.ownerB : p.ownerA).get();
        collision.collider = other;
        collision.gameObject = otherOwner ? otherOwner : (sideA ? p.objectB : p.objectA).get();
        collision.rigidbody = static_cast<Rigidbody*>((sideA ? p.rigidbodyB : p.rigidbodyA).get());
        collision.thisCollider = self;
        collision.point = p.point;
        collision.normal = sideA ? p.normal : -p.normal;
        collision.relativeVelocity = sideA ? p.velocityA - p.velocityB : p.velocityB - p.velocityA;
    }

    SceneObject* targets[2] = {object, owner != object ? owner : nullptr};
    for (SceneObject* target : targets) {
        if (!target || target->IsDestroyed()) continue;
        std::vector<std::shared_ptr<Component>> components = target->components();
        for (const auto& c : components) {
            if (c->IsDestroyed() || target->IsDestroyed()) continue;
            switch (e.kind) {
                case EventKind::TriggerEnter:
                    c->OnTriggerEnter(other);
                    break;
                case EventKind::TriggerStay:
                    c->OnTriggerStay(other);
                    break;
                case EventKind::TriggerExit:
                    c->OnTriggerExit(other);
                    break;
                case EventKind::CollisionEnter:
                    c->OnCollisionEnter(collision);
                    break;
            }
        }
    }
}

}  // namespace fw::detail
