/*
 * Ties the Animator class to the string that names it in prefabs.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace fw {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace fw
