#include "game/boot/PlayerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/levels/Scene2DView.h"
#include "game/player/JoystickProxy.h"
#include "game/player/Player2DView.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/side/SoundMgr.h"

void RegisterPlayerComponents() {
    fw::ComponentRegistry::Register<JoystickProxy>("JoystickProxy");
    // A wall plane's "Player2D" child becomes the flat figure that lives with the character.
    Scene2DView::MakeFigure = [](fw::SceneObject* o) -> std::shared_ptr<FlatFigure> {
        return std::make_shared<Player2DView>(o);
    };
    // The sound player sits below the character; it reads the character through this answer.
    SoundMgr::characterState = []() -> std::optional<SoundMgr::CharacterState> {
        if (!PlayerMgr::HasInstance()) return std::nullopt;
        const PlayerView* p = PlayerMgr::Instance().player.get();
        if (!p || !p->go) return std::nullopt;
        SoundMgr::CharacterState s;
        s.walking = p->isMove && p->handleEnable && p->GetCurrentClipInfo() == "Walk";
        s.falling = p->isJump;
        s.pickingUp = p->isPickUping;
        s.carrying = p->SetState() != State::Commom;
        return s;
    };
}
