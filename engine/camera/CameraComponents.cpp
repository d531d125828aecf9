/*
 * Ties the prefab name "Camera" to its class in the component registry.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"

namespace fw {

void RegisterCameraComponents() {
    ComponentRegistry::Register<Camera>("Camera");
}

}  // namespace fw
