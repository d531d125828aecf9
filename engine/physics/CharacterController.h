#pragma once
// A character controller: an upright capsule moved only by Move(), which sweeps it along the
// displacement and slides it along what it hits. It is a body of its own: colliders below its
// object (a contact trigger, say) belong to it and move with it. Dynamic bodies bump into it; it
// never pushes them. Triggers see it like any other collider.

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace fw {

namespace detail {
struct BodyRec;
}

/// What the last Move touched, combinable bit flags.
namespace CollisionFlags {
inline constexpr int None = 0;
inline constexpr int Sides = 1;
inline constexpr int Above = 2;
inline constexpr int Below = 4;
}  // namespace CollisionFlags

class CharacterController : public Collider {
  public:
    CharacterController();
    ~CharacterController() override;

    /// Moves by `motion` (world units, world space): sweeps the capsule, stops `skinWidth` short
    /// of a solid collider and slides along it, bending at most three times. Ignores triggers
    /// and its own body; first pushes itself out of anything that closed in on it. Updates the
    /// transform at once. Returns CollisionFlags; None, with no movement, while the controller
    /// is disabled or its object inactive.
    int Move(const Vector3& motion);
    /// The displacement of the last Move over that frame's scaled deltaTime (world units per
    /// second); zero before the first move, after a blocked one, or when the frame time was 0.
    const Vector3& velocity() const { return velocity_; }
    /// True when the last Move touched something below within the slope limit.
    bool isGrounded() const { return (collisionFlags_ & CollisionFlags::Below) != 0; }
    /// The CollisionFlags of the last Move.
    int collisionFlags() const { return collisionFlags_; }

    /// Capsule cap radius in local units (default 0.5; scaled by the larger of the x and z scale).
    float radius() const { return radius_; }
    /// Values <= 0 are refused with an error line.
    void SetRadius(float radius);
    /// Capsule length end to end in local units (default 2; scaled by the y scale).
    float height() const { return height_; }
    void SetHeight(float height);
    /// Gap kept between the capsule and what it stops against (world units; default 0.01).
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width);
    /// Steepest surface, in degrees from horizontal, that counts as ground (default 45).
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);

    /// Reads "radius", "height", "center", "skinWidth", "slopeLimit" and "enabled". The capsule
    /// stays upright whatever the object's rotation; `center` is offset along the world axes.
    void Load(const nlohmann::json& fields) override;
    ShapeDesc shape() const override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class detail::WorldImpl;
    detail::BodyRec* bodyRec_ = nullptr;  // the world's body record while registered (not owned)
    Vector3 velocity_;
    int collisionFlags_ = CollisionFlags::None;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float skinWidth_ = 0.01f;
    float slopeLimit_ = 45.0f;
};

}  // namespace fw
