#pragma once
// Colliders: the shapes that take part in contacts, rays and character sweeps.
//
// Bodies. A collider belongs to the body of its nearest ancestor (its own object included) that
// carries an active Rigidbody or an enabled CharacterController, and moves with that body. With
// no such ancestor it is static and follows its transform, so tweens and re-parenting move it.
// Re-parenting, activating and deactivating objects moves colliders between bodies; the change
// takes effect before the next physics step, ray or character move.
//
// Contacts (reported by PhysicsWorld after each fixed step, to every component of both objects):
// - A trigger never pushes anything and is never hit by rays. A trigger touching any collider of
//   another body, or a static trigger touching a body, reports OnTriggerEnter, OnTriggerStay on
//   each later step while they touch, and OnTriggerExit.
// - Two solid colliders report OnCollisionEnter when they start touching and at least one of them
//   belongs to a dynamic (non-kinematic) Rigidbody.
// - Pairs within one body never report; two colliders without a body never report.
// - A collider that is disabled, or whose object is deactivated or destroyed, ends its contacts:
//   their exits are reported at the next step.
// - When a collider sits below its body's object, that body object hears the collider's contacts
//   too (once; not twice when the collider is on the body object itself).
// Contact hooks go to every component of the object that has not been destroyed, enabled or
// not, so a disabled behaviour can switch itself on in response.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace fw {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderRec;
class WorldImpl;
}  // namespace detail

/// The primitive behind a collider.
enum class ColliderShape { Box, Sphere, Capsule };

/// A collider's primitive and its dimensions in the object's local units (before scale).
struct ShapeDesc {
    ColliderShape type = ColliderShape::Box;
    Vector3 size{1, 1, 1};  // box edge lengths
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule, end to end (at least 2 × radius counts as a sphere)
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z (local)
};

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    /// True for a trigger: it reports contacts but never blocks, pushes or stops a ray.
    bool isTrigger() const { return isTrigger_; }
    /// Switches trigger and solid; takes effect before the next step or query.
    void SetIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space (local units; scaled with the object).
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& localCenter);
    /// The Rigidbody whose body carries this collider as of the last step or query; null when it
    /// is static, carried by a character controller, or not in the world (disabled, inactive).
    Rigidbody* attachedRigidbody() const;
    /// Reads "isTrigger", "center" and "enabled"; each shape adds its own dimensions.
    void Load(const nlohmann::json& fields) override;

    /// The primitive and its local dimensions.
    virtual ShapeDesc shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    /// Stable id of this collider within its physics world (0 before it first entered one).
    /// Contacts within one step are reported in the order of these ids.
    uint32_t physicsId() const { return physicsId_; }

  protected:
    /// Tells the world that a dimension changed; the shape is rebuilt before the next step/query.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend class detail::WorldImpl;
    detail::ColliderRec* rec_ = nullptr;  // the world's record while registered (not owned)
    uint32_t physicsId_ = 0;
    bool isTrigger_ = false;
    Vector3 center_;
};

/// An oriented box: edge lengths `size` around `center`, turned with the object.
class BoxCollider : public Collider {
  public:
    /// Edge lengths in local units (each at least 0; default 1 × 1 × 1).
    const Vector3& size() const { return size_; }
    /// Negative lengths are refused with an error line.
    void SetSize(const Vector3& size);
    /// Reads "size" as well as the common fields.
    void Load(const nlohmann::json& fields) override;
    ShapeDesc shape() const override;

  private:
    Vector3 size_{1, 1, 1};
};

/// A sphere of `radius` around `center`; the largest scale axis scales the radius.
class SphereCollider : public Collider {
  public:
    /// Radius in local units (default 0.5).
    float radius() const { return radius_; }
    /// Values <= 0 are refused with an error line.
    void SetRadius(float radius);
    /// Reads "radius" as well as the common fields.
    void Load(const nlohmann::json& fields) override;
    ShapeDesc shape() const override;

  private:
    float radius_ = 0.5f;
};

/// A capsule along a local axis: `height` end to end, `radius` of its caps.
class CapsuleCollider : public Collider {
  public:
    /// Cap radius in local units (default 0.5).
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Length end to end in local units (default 2); below 2 × radius the capsule is a sphere.
    float height() const { return height_; }
    void SetHeight(float height);
    /// Axis: 0 x, 1 y (default), 2 z; other values are refused with an error line.
    int direction() const { return direction_; }
    void SetDirection(int axis);
    /// Reads "radius", "height" and "direction" as well as the common fields.
    void Load(const nlohmann::json& fields) override;
    ShapeDesc shape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace fw
