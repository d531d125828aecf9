/*
 * Registers the window classes with WindowMgr and connects the character to the gift window
 * through a callback. GameBoot::RegisterComponents calls it right after
 * WindowMgr::RegisterComponents, before the main scene is loaded.
 */
#include "game/boot/WindowClasses.h"

#include "game/player/PlayerView.h"

#include "game/ui/VellMsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/end/EndFailWindow.h"
#include "game/ui/end/EndWindow.h"
#include "game/ui/gift/GiftWindow.h"
#include "game/ui/gift/SettingWindow.h"
#include "game/ui/gift/TipWindow.h"
#include "game/ui/main/MainWindow.h"
#include "game/ui/rate/RateWindow.h"
#include "game/ui/shop/ShopWindow.h"
#include "game/ui/state/BattleWindow.h"
#include "game/ui/state/GameOverWindow.h"
#include "game/ui/state/LoadingWindow.h"

void RegisterWindowClasses() {
    WindowMgr::RegisterWindow<VellMsgTipWindow>();
    WindowMgr::RegisterWindow<LoadingWindow>();
    WindowMgr::RegisterWindow<BattleWindow>();
    WindowMgr::RegisterWindow<GameOverWindow>();
    WindowMgr::RegisterWindow<SettingWindow>();
    WindowMgr::RegisterWindow<MainWindow>();
    WindowMgr::RegisterWindow<EndWindow>();
    WindowMgr::RegisterWindow<EndFailWindow>();
    WindowMgr::RegisterWindow<GiftWindow>();
    // The character takes a gift box from below the windows' floor.
    PlayerView::giftOffer = [] {
        // The window is looked up when the offer is made, not at registration, when it need not
        // exist yet. If there is no instance at that moment, the offer does nothing.
        if (GiftWindow* w = GiftWindow::Instance()) w->OpenWin();
    };
    WindowMgr::RegisterWindow<TipWindow>();
    WindowMgr::RegisterWindow<ShopWindow>();
    WindowMgr::RegisterWindow<RateWindow>();
}
