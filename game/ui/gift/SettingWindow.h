#pragma once
// The settings window: an empty window without controls or behaviour of its own; nothing in the
// game opens it.

#include "game/ui/BaseWindowWrapper.h"

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
  public:
    void InitCtrl() override {}
    void OnOpen() override {}
    void InitMsg() override {}
    void ClearMsg() override {}
    void OnClose() override { BaseWindow::OnClose(); }
};
