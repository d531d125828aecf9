#pragma once
// Registration of the animation module's component types with the component registry, so that
// prefabs can name them ("Animator"). The app calls it once at start-up; calling it again is
// harmless.

namespace fw {

/// Registers "Animator".
void RegisterAnimComponents();

}  // namespace fw
