#include "game/boot/PlayerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/player/JoystickProxy.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/side/SoundMgr.h"

void RegisterPlayerComponents() {
    fw::ComponentRegistry::Register<JoystickProxy>("JoystickProxy");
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
