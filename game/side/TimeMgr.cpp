/*
 * Opens a one-way time gate with a delayed call. Init closes the gate and starts the wait; Clear
 * and the destructor cancel it.
 */
#include "game/side/TimeMgr.h"

#include "engine/tween/TweenManager.h"
#include "game/frame/Send.h"

TimeMgr::~TimeMgr() {
    exceedTimer.Kill();
}

void TimeMgr::Init() {
    isExceedTime = false;
    // A second Init drops the earlier wait, so the full 180 seconds start again.
    exceedTimer.Kill();
    // The callback reaches the manager through this; the destructor kills the timer first.
    exceedTimer = fw::TweenManager::Current().DelayedCall(kExceedSeconds, [this] { isExceedTime = true; });
    InitMsg();
}

void TimeMgr::Clear() {
    ClearMsg();
    // Stops a pending opening but leaves isExceedTime as it is; only Init sets it back to false.
    exceedTimer.Kill();
}

void TimeMgr::InitMsg() {
    Send::RegisterMsg(SendType::TimeUpdate, BroadcastCallBack(this, &TimeMgr::OnTimeUpdate));
}

void TimeMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::TimeUpdate, BroadcastCallBack(this, &TimeMgr::OnTimeUpdate));
}

void TimeMgr::OnTimeUpdate() {}
