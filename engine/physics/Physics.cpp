/*
 * Forwards static calls to whichever PhysicsWorld is current at that moment, and resolves the
 * objects behind hit and collision records. With no world, queries return false or zero and the
 * other calls do nothing. The RaycastHit accessors ask the collider when called, so their answers
 * follow its present attachment.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace fw {

SceneObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    // The Rigidbody may sit on an ancestor, so this transform can belong to a different object
    // than gameObject() returns.
    if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
    return collider->transform();
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* Collision::transform() const {
    return gameObject ? gameObject->transform() : nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        // Clears a record reused from an earlier ray, so no old collider remains in it.
        hitInfo = RaycastHit{};
        return false;
    }
    return w->Raycast(origin, direction, hitInfo, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : Vector3::zero();
}

void Physics::SetGravity(const Vector3& acceleration) {
    // Without a world the value is dropped, not kept for a later one.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(acceleration);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace fw
