/*
 * Ties each physics component class to its registry name in one function, which PhysicsWorld's
 * constructor runs before it adds its frame hook, so the names exist before the first step.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

namespace fw {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<CharacterController>("CharacterController");
}

}  // namespace fw
