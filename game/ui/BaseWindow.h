#pragma once
// The base of every window: a component on the root of the window's asset.
//
// The window system calls the hooks below in a fixed order:
//   creation (once):  tap-outside object, InitCtrl, group alpha found or added
//   each open:        reset (openPos, scale 1, alpha 1), OnPreOpen, InitMsg, activation, open
//                     animation, mask; OnOpen when the animation has finished
//   each close:       ClearMsg, OnPreClose, close animation; OnClose when it has finished
// Open and close animations run on unscaled time. Windows are made once and never destroyed.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

namespace fw {
class CanvasGroup;
class SceneObject;
}  // namespace fw

class MaskItemView;
class WindowInfo;

class BaseWindow : public fw::Component {
  public:
    fw::Handle<fw::SceneObject> emptyClose;  // the tap-outside object, made on first need
    std::shared_ptr<MaskItemView> mask;      // the mask behind this window while it is open
    bool hasOpen = false;                    // from the start of an open to the start of a close
    fw::TweenHandle tweener;                 // the running open or close tween; inactive when none
    fw::CanvasGroup* canvasGroup = nullptr;  // the root's group alpha (found or added at creation)

    /// The WindowInfo of the window's object (looked up once); null when the asset has none.
    WindowInfo* windowInfo();
    /// The class name the window is registered and addressed by ("VellMsgTipWindow").
    std::string WindowName() const;

    // Hooks, in slot order.
    /// Once, when the window is created: find the controls.
    virtual void InitCtrl() {}
    /// Never called by the window system.
    virtual void DestroyUI() {}
    /// At every open, before the window becomes visible: refresh the contents.
    virtual void OnPreOpen() {}
    /// When the open animation has finished (at once without one).
    virtual void OnOpen() {}
    /// At every close, before the close animation.
    virtual void OnPreClose() {}
    /// When the close animation has finished: releases the mask and hides the window.
    virtual void OnClose();
    /// At every open, after OnPreOpen: bind buttons, register message listeners.
    virtual void InitMsg() {}
    /// At every close, first: unbind exactly what InitMsg bound.
    virtual void ClearMsg() {}
    /// Never called by the window system.
    virtual void InitBtn() {}
    /// Closes this window through the window manager.
    virtual void CloseWindow();

    /// The open sequence (the window manager calls it).
    void DoOpen();
    /// The close sequence; `needPlay` asks for the close animation (the window manager always does).
    void DoClose(bool needPlay);

    void Awake() override;

  private:
    void SetupEmptyClose();
    void PlayOpenAnim();
    void PlayCloseAnim();

    WindowInfo* m_windowInfo = nullptr;  // cached by windowInfo()
    bool infoLooked_ = false;
};
