/*
 * Binds three component names used by prefabs to their C++ types, which the registry needs before
 * it can resolve those names.
 */
#include "game/objects/ObjectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/objects/RotateProxy.h"
#include "game/objects/TriggerProxy.h"
#include "game/objects/WaterProxy.h"

void RegisterObjectComponents() {
    fw::ComponentRegistry::Register<TriggerProxy>("TriggerProxy");
    fw::ComponentRegistry::Register<WaterProxy>("WaterProxy");
    fw::ComponentRegistry::Register<RotateProxy>("RotateProxy");
}
