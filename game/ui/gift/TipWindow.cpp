/*
 * Asks for confirmation before a restart or a skip, using one window for both. OpenWin fits texts,
 * picture and buttons to the requested kind; the button handlers then close the window and send
 * the matching message. Restart is sent directly, whereas Skip waits for a rewarded video and is
 * sent only if the opening that started it is still on screen.
 */
#include "game/ui/gift/TipWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/frame/Send.h"
#include "game/ui/VellMsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/util/Util.h"

namespace {

constexpr const char* kNotReady = "Please wait, AD not ready";

void SetShown(fw::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// The serial is raised even if the window is already open, so switching from Skip to Restart
// cancels a pending skip video. The contents are filled in after OpenWindow.
void TipWindow::OpenWin(TipType tipType) {
    ++openSerial_;
    WindowMgr::Instance().OpenWindow<TipWindow>();
    switch (tipType) {
        case TipType::Skip:
            if (txtTitle) txtTitle->SetText("SKIP");
            if (txtDesc) txtDesc->SetText("Skip the current level");
            // Both buttons are set in each case, because the window is reused and the previous
            // kind may have left the other one visible.
            SetShown(btnRestart, false);
            SetShown(btnSkip, true);
            Util::SetSprite(imgTip, "forward-solid", "UI", false);
            break;
        case TipType::Restart:
            if (txtTitle) txtTitle->SetText("RESTART");
            if (txtDesc) txtDesc->SetText("Restart the current level");
            SetShown(btnRestart, true);
            SetShown(btnSkip, false);
            Util::SetSprite(imgTip, "restart", "UI", false);
            break;
    }
}

void TipWindow::InitCtrl() {
    fw::SceneObject* root = gameObject();
    imgTip = Util::GetChildControl<fw::Image>(root, "Root/bg/Image");
    btnClose = Util::GetChildControl<fw::Button>(root, "Root/bg/btnClose");
    btnRestart = Util::GetChildControl<fw::Button>(root, "Root/bg/btnRestart");
    btnSkip = Util::GetChildControl<fw::Button>(root, "Root/bg/btnADSkip");
    txtTitle = Util::GetChildControl<fw::Text>(root, "Root/bg/Text");
    txtDesc = Util::GetChildControl<fw::Text>(root, "Root/bg/Text (1)");
}

void TipWindow::InitMsg() {
    if (btnClose) btnClose->onClick().AddListener(fw::Listener<>(this, &TipWindow::OnBtnCloseClick));
    if (btnRestart) btnRestart->onClick().AddListener(fw::Listener<>(this, &TipWindow::OnBtnRestartClick));
    if (btnSkip) btnSkip->onClick().AddListener(fw::Listener<>(this, &TipWindow::OnBtnSkipClick));
}

void TipWindow::ClearMsg() {
    if (btnClose) btnClose->onClick().RemoveListener(fw::Listener<>(this, &TipWindow::OnBtnCloseClick));
    if (btnRestart) btnRestart->onClick().RemoveListener(fw::Listener<>(this, &TipWindow::OnBtnRestartClick));
    if (btnSkip) btnSkip->onClick().RemoveListener(fw::Listener<>(this, &TipWindow::OnBtnSkipClick));
}

void TipWindow::OnBtnCloseClick() {
    CloseWindow();
}

void TipWindow::OnBtnRestartClick() {
    // Closed first, so the rebuilt level has no confirmation open.
    CloseWindow();
    Send::SendMsg(SendType::Restart);
}

void TipWindow::OnBtnSkipClick() {
    VellGames::AdManager* ads = VellGames::AdManager::Instance();
    if (!ads || !ads->IsRewardADReady()) {
        if (VellMsgTipWindow* tip = VellMsgTipWindow::Instance()) tip->ShowTip(kNotReady);
        return;
    }
    fw::Handle<TipWindow> self(this);
    const int serial = openSerial_;
    // A video started in opening 2 carries serial 2; if the window was reopened as number 3
    // meanwhile, the values differ and the level is not skipped.
    ads->ShowRewardAD("SkipLevel", [self, serial] {
        TipWindow* w = self.Get();
        if (w && w->hasOpen && w->openSerial_ == serial) w->SuccessAD();
    });
}

// Closes before sending Skip, the same order as for a restart, so the confirmation is gone when
// the level changes.
void TipWindow::SuccessAD() {
    CloseWindow();
    Send::SendMsg(SendType::Skip);
}
