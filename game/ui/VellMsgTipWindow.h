#pragma once
// The short self-closing message tip ("Please wait, AD not ready"): it stays 1.5 s, plays its
// leaving animation for 0.5 s of game time and closes; its close button cuts the first phase short.

#include <string>

#include "engine/tween/TweenHandle.h"
#include "game/frame/BoxedArgs.h"
#include "game/ui/BaseWindowWrapper.h"

namespace fw {
class Animator;
class Button;
class Text;
}  // namespace fw

class VellMsgTipWindow : public BaseWindowWrapper<VellMsgTipWindow> {
  public:
    fw::Text* txtTitle = nullptr;    // "Root/imgBG/txtTitle": the message
    fw::Animator* m_anim = nullptr;  // on "Root/imgBG": its trigger "Close" plays the leaving animation
    fw::Button* btnClose = nullptr;  // "Root/btnClose"
    float curTime = 0;               // seconds the tip has been shown
    float closeTime = 1.5f;          // seconds before it starts leaving
    fw::RoutineHandle coDelay;       // the running leave routine; not running while none runs

    /// Shows `titleStr` filled with `objs` ("{0}" ...) and opens the tip. While the tip is open
    /// only the text changes: the count is not restarted.
    void ShowTip(const std::string& titleStr, const BoxedArgs& objs = EmptyArgs());

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    /// The close button: the tip starts leaving on the next frame.
    void OnCloseClick();

  private:
    /// Starts the leave routine on the game's routine host.
    void StartLeave();
};
