#include "game/objects/ObjectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/objects/TriggerProxy.h"

void RegisterObjectComponents() {
    fw::ComponentRegistry::Register<TriggerProxy>("TriggerProxy");
}
