#pragma once
// The rating prompt: a small window asking whether the player wants to rate the game in the
// store. Yes hands over to the store-rating plugin and closes; no only closes. Nothing about the
// answer is kept.
//
// Controls below the window root: "Root/BG/btnYes", "Root/BG/btnNo".

#include "game/ui/BaseWindowWrapper.h"

namespace fw {
class Button;
}  // namespace fw

class RateWindow : public BaseWindowWrapper<RateWindow> {
  public:
    fw::Button* btnYes = nullptr;  // "Root/BG/btnYes": go to the store rating
    fw::Button* btnNo = nullptr;   // "Root/BG/btnNo": decline

    // Window hooks.
    void InitCtrl() override;
    void OnPreOpen() override {}
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    /// RateMgr.ShowRate(), then closes the window.
    void OnYesClick();
    /// Closes the window.
    void OnNoClick();
};
