#pragma once
// The physics service of an engine (engine.Service<fw::PhysicsWorld>()), on Bullet.
//
// Stepping. At FrameStage::Physics the world adds the frame's scaled Time::deltaTime() to its
// own accumulator and runs one fixed step of Time::fixedDeltaTime() for each whole step length
// it holds (at most a third of a second of catch-up per frame). Each step:
//   1. brings Bullet up to date with the scene: colliders that were enabled, disabled, moved to
//      another body or re-shaped; static and kinematic colliders follow their transforms;
//      dynamic bodies whose transform was set are teleported;
//   2. simulates one step (a single Bullet substep: runs repeat bit for bit);
//   3. writes dynamic bodies' poses back to their transforms;
//   4. reports the step's contacts (see Collider.h for the model).
//
// Contact dispatch. The step's events are fixed in a snapshot before the first callback: exits
// first, then enters (triggers and collisions), then stays, each group ordered by the colliders'
// ids, and within an event the side with the lower id first (its collider's object, then its body
// object). Callbacks may hide objects, disable colliders, switch bodies, re-parent and destroy;
// the rest of the snapshot is still delivered as it stands, except that no component is called
// once it, or its object, has been destroyed. What the callbacks changed shows in the next step.
// A collider that left the world (disabled, deactivated, destroyed) reports its exits then; the
// other side still gets the exit of a destroyed collider, whose memory is kept until then.

#include <cstddef>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace fw {

class Collider;
class CharacterController;
class Component;
class Rigidbody;
struct RaycastHit;
namespace detail {
class WorldImpl;
}

class PhysicsWorld : public EngineService {
  public:
    /// Makes the world of `engine` and hooks it into the engine's physics stage.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world, made on first use; null when no engine exists.
    static PhysicsWorld* Current();

    /// Gravity, world units per second squared (default (0, -9.81, 0)).
    Vector3 gravity() const;
    void SetGravity(const Vector3& acceleration);

    /// Runs one fixed step of `seconds` now (steps 1 to 4 above), outside the frame's
    /// accumulator. Refused (false, warning line) from inside a contact callback or for a length
    /// that is not positive.
    bool Step(float seconds);
    /// Steps run so far.
    long stepCount() const;
    /// Frame time accumulated but not yet simulated, seconds.
    double pendingTime() const;

    /// Step 1 alone: brings Bullet up to date with the scene.
    void SyncTransforms();
    /// See Physics::Raycast.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                 int layerMask);
    /// Colliders currently in the world (tests and benchmarks).
    size_t colliderCount() const;

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    void Tick();
    int MoveController(CharacterController& controller, const Vector3& motion);

    Engine& engine_;
    std::unique_ptr<detail::WorldImpl> impl_;
    int hookId_ = 0;
    double accumulator_ = 0;  // scaled seconds not yet simulated
};

}  // namespace fw
