#pragma once
// Game-facing physics queries on the current engine's PhysicsWorld: rays, gravity, and bringing
// the simulation up to date with the scene.

#include <limits>

#include "engine/math/Math.h"

namespace fw {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// The closest solid collider a ray met.
struct RaycastHit {
    /// Where the ray met the surface, world space.
    Vector3 point;
    /// Unit surface normal at `point`, world space.
    Vector3 normal;
    /// From the ray's origin to `point`, world units.
    float distance = 0;
    /// The collider hit; null when nothing was hit.
    Collider* collider = nullptr;

    /// The hit collider's own object; null when nothing was hit.
    SceneObject* gameObject() const;
    /// The hit body's transform (the collider's own when it is static); null when nothing was hit.
    Transform* transform() const;
    /// The Rigidbody carrying the hit collider; null when static, a controller, or no hit.
    Rigidbody* rigidbody() const;
};

class Physics {
  public:
    /// A ray length without limit.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    /// Every layer but "Ignore Raycast" (layer 2): what rays test unless told otherwise.
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    /// Every layer.
    static constexpr int AllLayers = ~0;

    /// Casts a ray from `origin` along `direction` (any length but zero; world space) for at most
    /// `maxDistance` world units (Infinity allowed) against solid colliders whose object's layer
    /// is in `layerMask` (LayerMask::GetMask). Triggers are never hit, nor colliders that contain
    /// the origin; but an origin on a surface, or less than the contact tolerance (0.02) behind
    /// it, meets that surface at distance 0, since bodies rest that deep in what they stand on.
    /// Returns true and fills `hitInfo` with the closest hit; false, with `hitInfo` reset, when
    /// nothing is hit, the direction is zero, the length is not positive, or there is no engine.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    /// The same test without the hit record.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);

    /// Gravity acceleration, world units per second squared (default (0, -9.81, 0)); zero when
    /// there is no engine.
    static Vector3 gravity();
    static void SetGravity(const Vector3& acceleration);
    /// Brings the simulation up to date with the scene now (it happens anyway before every step,
    /// ray and character move).
    static void SyncTransforms();
};

}  // namespace fw
