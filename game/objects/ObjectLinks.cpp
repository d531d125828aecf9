#include "game/objects/ObjectLinks.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/end/EndWindow.h"

int ObjectLinks::lastEndReward = 0;

namespace {

PlayerView* Player() {
    if (!PlayerMgr::HasInstance()) return nullptr;
    PlayerView* p = PlayerMgr::Instance().player.get();
    return p && p->go ? p : nullptr;
}

}  // namespace

fw::Transform* ObjectLinks::PlayerTransform() {
    PlayerView* p = Player();
    return p ? p->Tran.get() : nullptr;
}

fw::Transform* ObjectLinks::CrateHolder() {
    PlayerView* p = Player();
    return p ? p->crateTran.get() : nullptr;
}

fw::Vector3 ObjectLinks::PlayerForward() {
    if (fw::Transform* t = PlayerTransform()) return t->forward();
    fw::Log::Error("ObjectLinks: no character; an item is put down where it was held");
    return fw::Vector3::zero();
}

bool ObjectLinks::CanOpenEndDoor() {
    PlayerView* p = Player();
    return p && p->CanOpenEndDoor();
}

bool ObjectLinks::PlayerHasControl() {
    PlayerView* p = Player();
    return p && p->handleEnable;
}

bool ObjectLinks::PlayerVelocityIsZero() {
    PlayerView* p = Player();
    return !p || p->velocityIsZero();
}

void ObjectLinks::OpenEndWindow(int gold) {
    lastEndReward = gold;
    fw::Log::InfoF("EndDoorView: the level complete window opens with {} coins", gold);
    EndWindow::OpenWin(gold);
}

void ObjectLinks::OpenEndFailWindow() {
    fw::Log::Info("PlayerView: the level failed window opens");
    WindowMgr::Instance().OpenWindow("EndFailWindow");
}
