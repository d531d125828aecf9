#pragma once
// The level failed window: reports "FailLevel" with the level number at every opening; its one
// button closes it and restarts the level.

#include "game/ui/BaseWindowWrapper.h"

namespace fw {
class Button;
}

class EndFailWindow : public BaseWindowWrapper<EndFailWindow> {
  public:
    fw::Button* btnRestart = nullptr;  // "Root/Reward/btnAD": restart the level

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    /// Closes the window, then sends Restart.
    void OnRestartClick();
};
