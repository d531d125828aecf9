/*
 * Binds the name used in prefabs to the component type in the registry.
 */
#include "engine/particles/ParticleComponents.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace fw {

void RegisterParticleComponents() {
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
}

}  // namespace fw
