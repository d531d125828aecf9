#include "game/boot/ObjectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/objects/EndDoorView.h"
#include "game/objects/TriggerProxy.h"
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

}  // namespace

void RegisterObjectComponents() {
    fw::ComponentRegistry::Register<TriggerProxy>("TriggerProxy");
    static EndDoorHost endDoorHost;
    EndDoorView::SetHost(&endDoorHost);
}
