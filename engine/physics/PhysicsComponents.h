#pragma once
// Registration of the physics module's component types with the component registry, so that
// prefabs can name them. The app calls it once at start-up (the physics world also does when it
// is made); calling it again is harmless.

namespace fw {

/// Registers "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider" and
/// "CharacterController".
void RegisterPhysicsComponents();

}  // namespace fw
