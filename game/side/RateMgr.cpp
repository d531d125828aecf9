#include "game/side/RateMgr.h"

#include "game/frame/Send.h"
#include "game/side/RateWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/util/ToolMgr.h"

void RateMgr::Init() {
    InitMsg();
}

void RateMgr::Clear() {
    ClearMsg();
}

void RateMgr::InitMsg() {
    Send::RegisterMsg(SendType::ShowRate, BroadcastCallBack(this, &RateMgr::OnShowRate));
}

void RateMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::ShowRate, BroadcastCallBack(this, &RateMgr::OnShowRate));
}

void RateMgr::OnShowRate(const BoxedArgs& /*objs*/) {
    ShowRateWindow();
}

void RateMgr::ShowRateWindow() {
    WindowMgr::Instance().OpenWindow<RateWindow>();
}

void RateMgr::ShowRate() {
    ToolMgr::ShowRate();
}
