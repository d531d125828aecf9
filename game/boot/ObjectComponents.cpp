/*
 * Registers three level object components and installs the hosts that answer the door views'
 * questions about the character. The hosts keep no state: each question looks the character up
 * again through PlayerMgr, so one created or removed after registration is taken into account.
 */
#include "game/boot/ObjectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/objects/DoorView.h"
#include "game/objects/EndDoorView.h"
#include "game/objects/RotateProxy.h"
#include "game/objects/TriggerProxy.h"
#include "game/objects/WaterProxy.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/ui/end/EndWindow.h"

namespace {

// The exit door's questions, answered by the managers that own the data.
class EndDoorHost : public EndDoorView::Host {
  public:
    bool CanOpenEndDoor() override {
        if (!PlayerMgr::HasInstance()) return false;
        const PlayerView* p = PlayerMgr::Instance().player.get();
        return p && p->go && p->CanOpenEndDoor();
    }
    void OpenEndWindow(int gold) override { EndWindow::OpenWin(gold); }
};

// A door's questions about the character, answered by its manager.
class DoorHost : public DoorView::Host {
  public:
    bool PlayerHasControl() override {
        const PlayerView* p = Player();
        return p && p->handleEnable;
    }
    // A missing character counts as standing still, so this gives true where PlayerHasControl
    // gives false.
    bool PlayerVelocityIsZero() override {
        const PlayerView* p = Player();
        return !p || p->velocityIsZero();
    }

  private:
    // Null when the manager, the character or its `go` is missing, so callers need a single test.
    static const PlayerView* Player() {
        if (!PlayerMgr::HasInstance()) return nullptr;
        const PlayerView* p = PlayerMgr::Instance().player.get();
        return p && p->go ? p : nullptr;
    }
};

}  // namespace

void RegisterObjectComponents() {
    fw::ComponentRegistry::Register<TriggerProxy>("TriggerProxy");
    fw::ComponentRegistry::Register<WaterProxy>("WaterProxy");
    fw::ComponentRegistry::Register<RotateProxy>("RotateProxy");
    // Static because SetHost receives just an address, which must stay valid after this function
    // returns; a repeat call installs the same object.
    static EndDoorHost endDoorHost;
    EndDoorView::SetHost(&endDoorHost);
    static DoorHost doorHost;
    DoorView::SetHost(&doorHost);
}
