#pragma once
// The confirmation behind the HUD's restart and skip buttons. Restarting is free: btnRestart
// closes the window, then sends Restart. Skipping costs a rewarded video ("SkipLevel"): btnSkip
// shows it when one is ready (else the tip "Please wait, AD not ready" and the window stays), and
// its reward closes the window, then sends Skip. btnClose cancels.

#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/gift/GiftType.h"

namespace fw {
class Button;
class Image;
class Text;
}  // namespace fw

class TipWindow : public BaseWindowWrapper<TipWindow> {
  public:
    fw::Image* imgTip = nullptr;       // "Root/bg/Image": the action's icon
    fw::Button* btnClose = nullptr;    // "Root/bg/btnClose": cancel
    fw::Button* btnRestart = nullptr;  // "Root/bg/btnRestart": confirm the restart
    fw::Button* btnSkip = nullptr;     // "Root/bg/btnADSkip": confirm the skip for a video
    fw::Text* txtTitle = nullptr;      // "Root/bg/Text": title
    fw::Text* txtDesc = nullptr;       // "Root/bg/Text (1)": description

    /// Opens the window, then fills it for `type`: "SKIP" or "RESTART", its description, its one
    /// confirm button and its icon. Any other value leaves the previous contents.
    void OpenWin(TipType type);

    // Window hooks.
    void InitCtrl() override;
    void OnPreOpen() override {}
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    /// Closes the window.
    void OnBtnCloseClick();
    /// Closes the window, then sends Restart.
    void OnBtnRestartClick();
    /// The skip video when one is ready, else the "not ready" tip.
    void OnBtnSkipClick();
    /// The skip video has paid out: closes the window, then sends Skip.
    void SuccessAD();

  private:
    int openSerial_ = 0;  // counts openings: a video reward skips only for the opening that asked
};
