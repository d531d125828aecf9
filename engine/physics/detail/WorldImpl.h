#pragma once
// Internals of PhysicsWorld: the Bullet objects behind colliders and bodies, the structure pass
// that assigns colliders to bodies, and the contact bookkeeping. Only the physics module's
// sources include this header; nothing outside engine/physics sees Bullet.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"
#include "engine/scene/SceneObject.h"

namespace fw {
class CharacterController;
class Collider;
class Component;
class Rigidbody;
struct RaycastHit;
}  // namespace fw

namespace fw::detail {

// Collision filter groups. Every object is added with its own group and mask: Bullet's default
// groups put static and kinematic objects in one group that never meets another.
enum Group : int {
    kStaticSolid = 1,    // solid collider without a body
    kDynamic = 2,        // dynamic rigid body (its solid colliders as one compound)
    kKinematic = 4,      // kinematic rigid body, character capsule, solids below a controller
    kStaticTrigger = 8,  // trigger without a body
    kBodyTrigger = 16,   // trigger that belongs to a body
};
/// Which groups an object of `group` meets. Solid statics meet only dynamic bodies and body
/// triggers; nothing without a body meets anything else without one.
int MaskFor(int group);

struct BodyRec;
struct ColliderRec;

/// Stored in every Bullet object's user pointer: the collider it stands for, or the body whose
/// compound it is (children then resolve through the contact's child index).
struct ObjectTag {
    ColliderRec* collider = nullptr;
    BodyRec* body = nullptr;
};

class WorldImpl;

struct ColliderRec {
    WorldImpl* world = nullptr;
    uint32_t id = 0;
    std::shared_ptr<Component> keep;  // keeps the component's memory while the world refers to it
    Collider* collider = nullptr;
    bool isController = false;  // the collider is a CharacterController's own capsule
    bool registered = true;     // false once disabled; dropped by the next structure pass
    bool attached = false;      // has its Bullet side (own object or compound child)
    bool dirty = false;         // shape, trigger flag or centre changed: rebuild
    BodyRec* body = nullptr;    // body it belongs to; null when static
    bool builtTrigger = false;  // trigger flag the Bullet side was built with
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own Bullet object; null while in a compound
    int group = 0;
    ObjectTag tag;
    Vector3 bakedScale{1, 1, 1};  // absolute world scale the shape was built for
    uint64_t syncedStamp = 0;     // transform stamp at the last pose sync
};

struct BodyRec {
    WorldImpl* world = nullptr;
    uint32_t id = 0;
    std::shared_ptr<Component> keep;
    Component* owner = nullptr;
    Rigidbody* rigidbody = nullptr;             // set for rigid bodies
    CharacterController* controller = nullptr;  // set for controllers
    SceneObject* object = nullptr;
    bool registered = true;
    bool rebuild = true;  // compound, mass or kind changed
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderRec*> children;                      // compound children in child-index order
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // shapes the old compound still uses
    ObjectTag tag;
    bool builtKinematic = false;
    Vector3 ownerScale{1, 1, 1};  // absolute world scale of the object at the build
    uint64_t syncedStamp = 0;     // owner chain stamp at the last read or write
    btTransform lastWritten;      // pose last written to the transform
    btVector3 preStepVelocity{0, 0, 0};
};

/// One touching pair of colliders from two bodies (or a body and a static), lower id first.
struct PairState {
    uint32_t idA = 0, idB = 0;
    bool trigger = false;
    std::shared_ptr<Component> colliderA, colliderB;    // kept alive for a later exit
    std::shared_ptr<SceneObject> objectA, objectB;      // the colliders' objects
    std::shared_ptr<SceneObject> ownerA, ownerB;        // body objects (null when static)
    std::shared_ptr<Component> rigidbodyA, rigidbodyB;  // Rigidbody components, if any
    Vector3 point;                                      // world space
    Vector3 normal;                                     // from B towards A
    Vector3 velocityA, velocityB;                       // before the step
    uint64_t seq = 0;                                   // gathering order (tie-break)
};

enum class EventKind { TriggerExit, TriggerEnter, CollisionEnter, TriggerStay };

struct ContactEvent {
    EventKind kind;
    size_t pair;  // index into the step's snapshot
};

class WorldImpl {
  public:
    WorldImpl();
    ~WorldImpl();

    // Registration (from the components' hooks).
    void ColliderEnabled(Collider& c);
    void ColliderDisabled(Collider& c);
    void ColliderChanged(Collider& c);
    void ColliderDestroyed(Collider& c);
    void HierarchyChanged() { structureDirty_ = true; }
    void BodyEnabled(Component& owner, Rigidbody* rb, CharacterController* cc);
    void BodyDisabled(BodyRec* rec);
    void BodyChanged(BodyRec* rec);

    // Stepping.
    void Sync();
    void Simulate(float seconds);
    void WriteBack();
    void GatherContacts();
    void Dispatch();
    bool dispatching() const { return dispatching_; }

    // Queries.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask);
    int MoveController(CharacterController& cc, const Vector3& motion, float deltaTime);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    size_t colliderCount() const;
    long steps = 0;

  private:
    void ResolveStructure();
    void SyncPoses();
    BodyRec* FindBody(SceneObject* o) const;
    void Detach(ColliderRec& r);
    void Attach(ColliderRec& r, BodyRec* body);
    void BuildOwnObject(ColliderRec& r);
    void RebuildBody(BodyRec& b);
    void RemoveBodyFromWorld(BodyRec& b);
    void SyncOwnObject(ColliderRec& r, bool force);
    ColliderRec* Resolve(const btCollisionObject* o, int childIndex) const;
    void FillSide(PairState& p, ColliderRec* c, bool sideA);
    void Deliver(const ContactEvent& e, bool sideA);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderRec>> colliders_;      // ascending id
    std::vector<std::unique_ptr<BodyRec>> bodies_;             // ascending id
    std::unordered_map<const SceneObject*, BodyRec*> bodyOf_;  // rebuilt by the structure pass
    bool structureDirty_ = false;
    uint32_t nextColliderId_ = 1;
    uint32_t nextBodyId_ = 1;
    Vector3 gravity_{0, -9.81f, 0};

    std::vector<PairState> gathered_;  // this step's touching pairs, sorted, unique
    std::vector<PairState> previous_;  // last step's touching pairs
    std::vector<PairState> snapshot_;  // pairs the events of the dispatch refer to
    std::vector<ContactEvent> events_;
    // Objects on the path to the root of colliders destroyed since the last dispatch: their exits
    // are reported at the next step, and the other side may still walk the collider's transform.
    std::vector<std::shared_ptr<SceneObject>> keepAlive_;
    bool dispatching_ = false;
};

/// Max of the change stamps of `t` and its ancestors: grows whenever the world pose may have.
uint64_t ChainStamp(const Transform* t);
/// Max of the change stamps from `t` up to, not including, `stop`.
uint64_t StampBelow(const Transform* t, const Transform* stop);

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace fw::detail
