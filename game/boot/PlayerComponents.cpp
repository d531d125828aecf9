#include "game/boot/PlayerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/levels/Scene2DView.h"
#include "game/player/JoystickProxy.h"
#include "game/player/Player2DView.h"

void RegisterPlayerComponents() {
    fw::ComponentRegistry::Register<JoystickProxy>("JoystickProxy");
    // A wall plane's "Player2D" child becomes the flat figure that lives with the character.
    Scene2DView::MakeFigure = [](fw::SceneObject* o) -> std::shared_ptr<FlatFigure> {
        return std::make_shared<Player2DView>(o);
    };
}
