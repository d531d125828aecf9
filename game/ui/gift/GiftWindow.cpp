/*
 * Draws a random gift, shows it and pays it out when taken. OpenWin settles the offer in type and
 * gold and fills the controls before it opens the window; both take paths end in Grant, which
 * reads those two fields back. The free button pays at once, while the video path pays from a
 * callback that compares openSerial_ with the value captured at the tap.
 */
#include "game/ui/gift/GiftWindow.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/frame/SaturatingAdd.h"
#include "game/frame/Send.h"
#include "game/player/PlayerMgr.h"
#include "game/ui/VellMsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

namespace {

constexpr const char* kNotReady = "Please wait, AD not ready";

void SetShown(fw::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// Works on an existing instance whose controls InitCtrl has already found, since texts and buttons
// are set before OpenWindow; null texts and buttons are skipped silently. For example v = 1, type
// Gold and gold = 75 show the video button, the icon "giftADCoin" and the text "75".
void GiftWindow::OpenWin() {
    ToolMgr& tool = ToolMgr::Instance();
    const int v = tool.RangeWithMax(0, 1);
    const bool doubleSpeed = PlayerMgr::HasInstance() && PlayerMgr::Instance().DoubleSpeed;
    // Double speed that is already running forces coins, and then the second draw does not take
    // place.
    type = doubleSpeed ? GiftType::Gold : static_cast<GiftType>(tool.RangeWithMax(0, 1));
    std::string icon;
    if (v == 1) {
        // The amount is drawn for a speed offer as well, where it is neither shown nor paid. The
        // upper bound is exclusive: 60 to 99 here, 10 to 29 below.
        gold = tool.Range(60, 100);
        SetShown(btnADGet, true);
        SetShown(btnGet, false);
        if (txtSpeed) txtSpeed->SetText("Speed up within 2 min!");
        icon = type == GiftType::Speed ? "giftADSpeed" : "giftADCoin";
    } else {
        gold = tool.Range(10, 30);
        SetShown(btnADGet, false);
        SetShown(btnGet, true);
        if (txtSpeed) txtSpeed->SetText("Speed up within 30 seconds!");
        icon = type == GiftType::Speed ? "giftSpeed" : "giftCoin";
    }
    Util::SetSprite(imgIcon, icon, "UI", false);
    if (type == GiftType::Gold) {
        if (txtGold) txtGold->SetText(std::to_string(gold));
        SetShown(txtGold, true);
        SetShown(txtSpeed, false);
    } else {
        SetShown(txtGold, false);
        SetShown(txtSpeed, true);
    }
    // Raised for each offer, so a video started for the previous one cannot pay out this one.
    ++openSerial_;
    WindowMgr::Instance().OpenWindow<GiftWindow>();
}

void GiftWindow::InitCtrl() {
    fw::SceneObject* root = gameObject();
    txtGold = Util::GetChildControl<fw::Text>(root, "Root/bg/txtCoin");
    txtSpeed = Util::GetChildControl<fw::Text>(root, "Root/bg/txtSpeed");
    btnClose = Util::GetChildControl<fw::Button>(root, "Root/bg/btnClose");
    btnADGet = Util::GetChildControl<fw::Button>(root, "Root/bg/btnADSkip");
    btnGet = Util::GetChildControl<fw::Button>(root, "Root/bg/btnGet");
    imgIcon = Util::GetChildControl<fw::Image>(root, "Root/bg/icon");
}

void GiftWindow::InitMsg() {
    if (btnGet) btnGet->onClick().AddListener(fw::Listener<>(this, &GiftWindow::OnBtnGetClick));
    if (btnADGet) btnADGet->onClick().AddListener(fw::Listener<>(this, &GiftWindow::OnBtnADGetClick));
    if (btnClose) btnClose->onClick().AddListener(fw::Listener<>(this, &GiftWindow::OnBtnCloseClick));
}

void GiftWindow::ClearMsg() {
    if (btnGet) btnGet->onClick().RemoveListener(fw::Listener<>(this, &GiftWindow::OnBtnGetClick));
    if (btnADGet) btnADGet->onClick().RemoveListener(fw::Listener<>(this, &GiftWindow::OnBtnADGetClick));
    if (btnClose) btnClose->onClick().RemoveListener(fw::Listener<>(this, &GiftWindow::OnBtnCloseClick));
}

// Grant still works after the close because type and gold keep their values until the next
// OpenWin.
void GiftWindow::OnBtnGetClick() {
    CloseWindow();
    Grant(kFreeSpeedSeconds, kFreeFlyCoins);
}

void GiftWindow::OnBtnADGetClick() {
    VellGames::AdManager* ads = VellGames::AdManager::Instance();
    if (!ads || !ads->IsRewardADReady()) {
        if (VellMsgTipWindow* tip = VellMsgTipWindow::Instance()) tip->ShowTip(kNotReady);
        return;
    }
    fw::Handle<GiftWindow> self(this);
    const int serial = openSerial_;
    // The reward comes later, so the window is held by handle and must still be open in the same
    // opening; otherwise the callback does nothing.
    ads->ShowRewardAD("GetGift", [self, serial] {
        GiftWindow* w = self.Get();
        if (w && w->hasOpen && w->openSerial_ == serial) w->SuccessAD();
    });
}

void GiftWindow::OnBtnCloseClick() {
    CloseWindow();
}

void GiftWindow::SuccessAD() {
    CloseWindow();
    Grant(kVideoSpeedSeconds, kVideoFlyCoins);
}

// Only the speed length and the number of flying coins depend on the version. The coins credited
// come from `gold`, already drawn from the right range, and the sum saturates instead of
// overflowing.
void GiftWindow::Grant(float speedSeconds, int flyCoins) {
    if (type == GiftType::Speed) {
        Send::SendMsg(SendType::DoubleSpeedOn, {speedSeconds});
        return;
    }
    Send::SendMsg(SendType::ShowFlyEffect, {flyCoins});
    CurrencyMgr& coins = CurrencyMgr::Instance();
    coins.SetGold(SaturatingAdd(coins.Gold(), gold, "Gold"));
}
