#include "game/objects/ObjectLinks.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/ui/WindowMgr.h"

// The level end window is built beside this module; until its class is part of the build the
// door opens it by name.
#if __has_include("game/ui/end/EndWindow.h")
#include "game/ui/end/EndWindow.h"
#define OBJECTS_HAVE_END_WINDOW 1
#else
#define OBJECTS_HAVE_END_WINDOW 0
#endif

int ObjectLinks::lastEndReward = 0;

namespace {

PlayerView* Player() {
    if (!PlayerMgr::HasInstance()) return nullptr;
    PlayerView* p = PlayerMgr::Instance().player.get();
    return p && p->go ? p : nullptr;
}

#if OBJECTS_HAVE_END_WINDOW
/// EndWindow.OpenWin(gold), whether the window offers it as a class function or on its instance;
/// false when it offers neither.
template <class W>
bool OpenWin(int gold) {
    if constexpr (requires(int g) { W::OpenWin(g); }) {
        W::OpenWin(gold);
        return true;
    } else if constexpr (requires(W & w, int g) { w.OpenWin(g); }) {
        auto* win = dynamic_cast<W*>(WindowMgr::Instance().GetWindow("EndWindow"));
        if (!win) return false;
        win->OpenWin(gold);
        return true;
    } else {
        return false;
    }
}
#endif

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

void ObjectLinks::OpenEndWindow(int gold) {
    lastEndReward = gold;
    fw::Log::InfoF("EndDoorView: the level complete window opens with {} coins", gold);
#if OBJECTS_HAVE_END_WINDOW
    if (OpenWin<EndWindow>(gold)) return;
#endif
    WindowMgr::Instance().OpenWindow("EndWindow");
}

void ObjectLinks::OpenEndFailWindow() {
    fw::Log::Info("PlayerView: the level failed window opens");
    WindowMgr::Instance().OpenWindow("EndFailWindow");
}
