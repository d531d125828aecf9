#include "game/ui/rate/RateWindow.h"

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/side/RateMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/util/Util.h"

void RateWindow::InitCtrl() {
    btnYes = Util::GetChildControl<fw::Button>(gameObject(), "Root/BG/btnYes");
    btnNo = Util::GetChildControl<fw::Button>(gameObject(), "Root/BG/btnNo");
    if (!btnYes) fw::Log::Error("RateWindow: no button at Root/BG/btnYes");
    if (!btnNo) fw::Log::Error("RateWindow: no button at Root/BG/btnNo");
}

void RateWindow::InitMsg() {
    if (btnYes) btnYes->onClick().AddListener(fw::Listener<>(this, &RateWindow::OnYesClick));
    if (btnNo) btnNo->onClick().AddListener(fw::Listener<>(this, &RateWindow::OnNoClick));
}

void RateWindow::ClearMsg() {
    if (btnYes) btnYes->onClick().RemoveListener(fw::Listener<>(this, &RateWindow::OnYesClick));
    if (btnNo) btnNo->onClick().RemoveListener(fw::Listener<>(this, &RateWindow::OnNoClick));
}

void RateWindow::OnYesClick() {
    RateMgr::Instance().ShowRate();
    WindowMgr::Instance().CloseWindow<RateWindow>();
}

void RateWindow::OnNoClick() {
    WindowMgr::Instance().CloseWindow<RateWindow>();
}
