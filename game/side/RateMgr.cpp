#include "game/side/RateMgr.h"

#include "game/frame/Send.h"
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
    // By name: the window's class lives with the other windows, above the side managers.
    WindowMgr::Instance().OpenWindow("RateWindow");
}

void RateMgr::ShowRate() {
    ToolMgr::ShowRate();
}
