#pragma once
// What a solid contact reports to the components of both objects (Component::OnCollisionEnter).

#include "engine/math/Math.h"

namespace fw {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// One side's view of a solid collision that began in the last physics step.
struct Collision {
    /// The other side's collider.
    Collider* collider = nullptr;
    /// The other side's object: the object of its body (Rigidbody or CharacterController) when it
    /// has one, else the collider's own object.
    SceneObject* gameObject = nullptr;
    /// The other side's Rigidbody; null when it is static or a character controller.
    Rigidbody* rigidbody = nullptr;
    /// The receiving side's own collider (the receiver may be the body object above it).
    Collider* thisCollider = nullptr;
    /// A contact point, world space.
    Vector3 point;
    /// Unit contact normal, world space, pointing from the other collider towards this one.
    Vector3 normal;
    /// This side's body velocity minus the other side's, taken before the step (world units per
    /// second; static colliders count as still).
    Vector3 relativeVelocity;

    /// The transform of `gameObject`; null when there is none.
    Transform* transform() const;
};

}  // namespace fw
