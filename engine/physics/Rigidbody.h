#pragma once
// A rigid body: makes its object, and every collider below it that has no nearer body, one body
// that the simulation moves (dynamic) or that follows its transform (kinematic).
//
// Dynamic bodies read their transform before each fixed step (so setting the position teleports
// them) and write position and rotation back after it. Kinematic bodies follow their transform
// every step, pushing dynamic bodies out of the way; position tweens move them. Switching between
// the two keeps gravity and contact filtering as they should be for the new kind.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace fw {

namespace detail {
struct BodyRec;
class WorldImpl;
}  // namespace detail

/// Axis locks of a rigid body, combinable bit flags (the values content uses).
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14;
inline constexpr int FreezeRotation = 112;
inline constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    /// Linear velocity, world units per second, world space. Setting it on a kinematic body is
    /// kept for when it turns dynamic again.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& worldVelocity);
    /// Angular velocity, radians per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);

    /// A kinematic body follows its transform and is not moved by forces or contacts.
    bool isKinematic() const { return isKinematic_; }
    /// Switching takes effect before the next step or query; turning dynamic starts at rest.
    void SetIsKinematic(bool kinematic);
    /// Whether the world's gravity pulls the body (dynamic bodies only).
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Mass in kilograms (default 1); values <= 0 are refused with an error line.
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Linear damping per second (0 = none; default 0); negative values are refused.
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    /// Angular damping per second (default 0.05); negative values are refused.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    /// Friction coefficient against other colliders (default 0: bodies here are steered by
    /// setting their velocity, and friction would fight it).
    float friction() const { return friction_; }
    void SetFriction(float coefficient);
    /// Frozen axes, RigidbodyConstraints flags (world axes).
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);
    /// True when all three rotation axes are frozen.
    bool freezeRotation() const;
    /// Freezes or frees all three rotation axes.
    void SetFreezeRotation(bool freeze);
    /// World position of the body as the simulation holds it (the transform's position when it
    /// is not in the world yet).
    Vector3 position() const;

    /// Reads "mass", "drag", "angularDrag", "friction", "useGravity", "isKinematic",
    /// "freezeRotation", "constraints" (an integer of flags) and "velocity".
    void Load(const nlohmann::json& fields) override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class detail::WorldImpl;
    void Changed();

    detail::BodyRec* rec_ = nullptr;  // the world's record while registered (not owned)
    Vector3 velocity_;
    Vector3 angularVelocity_;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float friction_ = 0.0f;
    int constraints_ = RigidbodyConstraints::None;
};

}  // namespace fw
