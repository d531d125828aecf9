/*
 * Offers a restart after a failed level. It reports the current scene as a "FailLevel" event
 * before opening, and its button closes the window and then sends the Restart message.
 */
#include "game/ui/end/EndFailWindow.h"

#include "engine/ui/Button.h"
#include "game/ads/SDKBundle.h"
#include "game/frame/Send.h"
#include "game/levels/SceneMgr.h"
#include "game/util/Util.h"

void EndFailWindow::InitCtrl() {
    btnRestart = Util::GetChildControl<fw::Button>(gameObject(), "Root/Reward/btnAD");
}

void EndFailWindow::OnPreOpen() {
    SDKBundle::TrackCustomEvent("FailLevel", {SceneMgr::Instance().CurScene()});
}

void EndFailWindow::InitMsg() {
    if (btnRestart) btnRestart->onClick().AddListener(fw::Listener<>(this, &EndFailWindow::OnRestartClick));
}

void EndFailWindow::ClearMsg() {
    // Names the same object and method as InitMsg, so the listener added there is the one removed.
    if (btnRestart)
        btnRestart->onClick().RemoveListener(fw::Listener<>(this, &EndFailWindow::OnRestartClick));
}

void EndFailWindow::OnRestartClick() {
    // Closed first, so the level is rebuilt with no window left open.
    CloseWindow();
    Send::SendMsg(SendType::Restart);
}
