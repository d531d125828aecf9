/*
 * Runs the tip through two phases: Update times the visible one, then a routine times the leaving
 * one. They share curTime and coDelay: the close button only raises curTime, Update turns that
 * into the leave, and a running coDelay holds Update back. Both are reset as the window opens, so
 * a reused window starts afresh.
 */
#include "game/ui/VellMsgTipWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowMgr.h"
#include "game/util/Util.h"

void VellMsgTipWindow::InitCtrl() {
    txtTitle = Util::GetChildControl<fw::Text>(gameObject(), "Root/imgBG/txtTitle");
    m_anim = Util::GetChildControl<fw::Animator>(gameObject(), "Root/imgBG");
    btnClose = Util::GetChildControl<fw::Button>(gameObject(), "Root/btnClose");
}

void VellMsgTipWindow::ShowTip(const std::string& titleStr, const BoxedArgs& objs) {
    // The text goes in before the window opens, so the tip comes up with the new message already
    // in place.
    Util::SetTextFormat(txtTitle, titleStr, objs);
    WindowMgr::Instance().OpenWindow<VellMsgTipWindow>();
}

void VellMsgTipWindow::OnPreOpen() {
    curTime = 0;
}

void VellMsgTipWindow::OnOpen() {
    if (m_anim) m_anim->Rebind();
    // A leave routine left over from a close by other means must not end this showing.
    if (coDelay.IsRunning()) coDelay.Stop();
}

void VellMsgTipWindow::InitMsg() {
    if (btnClose) btnClose->onClick().AddListener(fw::Listener<>(this, &VellMsgTipWindow::OnCloseClick));
}

void VellMsgTipWindow::ClearMsg() {
    if (btnClose) btnClose->onClick().RemoveListener(fw::Listener<>(this, &VellMsgTipWindow::OnCloseClick));
}

void VellMsgTipWindow::Update() {
    // Without this return the trigger and the routine would be started again during the leave.
    if (coDelay.IsRunning()) return;
    curTime += fw::Engine::Current().time().deltaTime();
    if (curTime >= closeTime) {
        curTime = 0;
        if (m_anim) m_anim->SetTrigger("Close");
        StartLeave();
    }
}

void VellMsgTipWindow::StartLeave() {
    // Waits 0.5 s of game time, closes the tip and ends. Tied to the tip, so it cannot outlive it.
    bool waited = false;
    coDelay = fw::TweenManager::Current().StartRoutine(
        [this, waited]() mutable -> float {
            // The lambda keeps its own copy of the flag between calls: the first call returns the
            // 0.5 s wait, the next one closes the tip.
            if (!waited) {
                waited = true;
                return 0.5f;
            }
            WindowMgr::Instance().CloseWindow<VellMsgTipWindow>();
            coDelay.Reset();
            return -1;
        },
        fw::Handle<fw::Component>(static_cast<fw::Component*>(this)));
}

void VellMsgTipWindow::OnCloseClick() {
    // The next Update finds the limit reached, so a click leaves by the same path as a timeout.
    curTime = closeTime;
}
