#pragma once
// Registration of the particle module's component types with the component registry, so that
// prefabs can name them ("ParticleSystem"). The app calls it once at start-up; calling it again
// is harmless.

namespace fw {

/// Registers "ParticleSystem".
void RegisterParticleComponents();

}  // namespace fw
