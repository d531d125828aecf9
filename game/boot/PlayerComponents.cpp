#include "game/boot/PlayerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/player/JoystickProxy.h"

void RegisterPlayerComponents() {
    fw::ComponentRegistry::Register<JoystickProxy>("JoystickProxy");
}
