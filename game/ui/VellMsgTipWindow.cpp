#include "game/ui/VellMsgTipWindow.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowMgr.h"

namespace {
// The component T of the child at `path` below `root`; null when either is missing.
template <class T>
T* Child(fw::SceneObject* root, const char* path) {
    fw::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void VellMsgTipWindow::InitCtrl() {
    txtTitle = Child<fw::Text>(gameObject(), "Root/imgBG/txtTitle");
    btnClose = Child<fw::Button>(gameObject(), "Root/btnClose");
}

void VellMsgTipWindow::ShowTip(const std::string& titleStr) {
    if (txtTitle) txtTitle->SetText(titleStr);
    WindowMgr::Instance().OpenWindow<VellMsgTipWindow>();
}

void VellMsgTipWindow::OnPreOpen() { curTime = 0; }

void VellMsgTipWindow::OnOpen() {
    // A leave routine left over from a close by other means must not close this new showing; it
    // is forgotten as well as stopped, or the tip would never count down again.
    coDelay.Kill();
    coDelay = WindowTween();
}

void VellMsgTipWindow::InitMsg() {
    if (btnClose) btnClose->onClick().AddListener(fw::Listener<>(this, &VellMsgTipWindow::OnCloseClick));
}

void VellMsgTipWindow::ClearMsg() {
    if (btnClose) btnClose->onClick().RemoveListener(fw::Listener<>(this, &VellMsgTipWindow::OnCloseClick));
}

void VellMsgTipWindow::Update() {
    if (coDelay.IsActive()) return;
    curTime += fw::Engine::Current().time().deltaTime();
    if (curTime >= closeTime) {
        curTime = 0;
        Leave();
    }
}

void VellMsgTipWindow::Leave() {
    fw::Handle<fw::Component> self(static_cast<fw::Component*>(this));
    coDelay = WindowTween::DelayedCall(0.5f, [self] {
        auto* tip = static_cast<VellMsgTipWindow*>(self.Get());
        WindowMgr::Instance().CloseWindow<VellMsgTipWindow>();
        if (tip) tip->coDelay = WindowTween();
    });
}

void VellMsgTipWindow::OnCloseClick() { curTime = closeTime; }
