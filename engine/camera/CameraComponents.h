#pragma once
// Registration of the camera module's component types with the component registry, so that
// prefabs can name them ("Camera"). The app calls it once at start-up; calling it again is
// harmless.

namespace fw {

/// Registers "Camera".
void RegisterCameraComponents();

}  // namespace fw
