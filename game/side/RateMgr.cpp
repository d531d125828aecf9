#include "game/side/RateMgr.h"

#include "engine/log/Log.h"
#include "game/frame/Send.h"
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
    // The rating window comes with its own issue; the request is visible in the log and trace.
    fw::Log::Info("ShowRateWindow");
}

void RateMgr::ShowRate() {
    ToolMgr::ShowRate();
}
