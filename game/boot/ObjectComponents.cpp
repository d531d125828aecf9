#include "game/boot/ObjectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/TriggerProxy.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/end/EndWindow.h"

namespace {

// Answers from the managers that own the data; a missing manager or character gives the safe
// answer ObjectLinks documents.
class Links : public ObjectLinks::Provider {
  public:
    fw::Transform* PlayerTransform() override {
        PlayerView* p = Player();
        return p ? p->Tran.get() : nullptr;
    }
    fw::Transform* CrateHolder() override {
        PlayerView* p = Player();
        return p ? p->crateTran.get() : nullptr;
    }
    bool CanOpenEndDoor() override {
        PlayerView* p = Player();
        return p && p->CanOpenEndDoor();
    }
    bool PlayerHasControl() override {
        PlayerView* p = Player();
        return p && p->handleEnable;
    }
    void OpenEndWindow(int gold) override { EndWindow::OpenWin(gold); }
    void OpenEndFailWindow() override { WindowMgr::Instance().OpenWindow("EndFailWindow"); }

  private:
    static PlayerView* Player() {
        if (!PlayerMgr::HasInstance()) return nullptr;
        PlayerView* p = PlayerMgr::Instance().player.get();
        return p && p->go ? p : nullptr;
    }
};

}  // namespace

void RegisterObjectComponents() {
    fw::ComponentRegistry::Register<TriggerProxy>("TriggerProxy");
    static Links links;
    ObjectLinks::Install(&links);
}
