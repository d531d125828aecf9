#pragma once
// The short self-closing message tip ("Please wait, AD not ready"): it stays 1.5 s, plays its
// leaving animation for 0.5 s of game time and closes; its close button cuts the first phase short.

#include <string>

#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/WindowTween.h"

namespace fw {
class Button;
class Text;
}  // namespace fw

class VellMsgTipWindow : public BaseWindowWrapper<VellMsgTipWindow> {
public:
    fw::Text* txtTitle = nullptr;    // "Root/imgBG/txtTitle": the message
    fw::Button* btnClose = nullptr;  // "Root/btnClose"
    float curTime = 0;               // seconds the tip has been shown
    float closeTime = 1.5f;          // seconds before it starts leaving
    WindowTween coDelay;             // the running leave routine; inactive while none runs

    /// Shows `titleStr` and opens the tip. While the tip is open only the text changes.
    void ShowTip(const std::string& titleStr);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    /// The close button: the tip starts leaving on the next frame.
    void OnCloseClick();

private:
    void Leave();
};
