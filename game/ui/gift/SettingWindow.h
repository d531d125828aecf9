#pragma once
// The settings window, opened by the HUD's gear: two switches, music and sound effects, each a
// button that flips its setting (saved at once through SettingsMgr) and shows "ON" or "OFF",
// and a close button. A tap outside the panel closes it too (its WindowInfo).

#include <string>

#include "game/ui/BaseWindowWrapper.h"

namespace fw {
class Button;
class Image;
class Text;
}  // namespace fw

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
  public:
    fw::Button* btnMusic = nullptr;  // "Root/imgBG/btnMusic": flips the music
    fw::Text* txtMusic = nullptr;    // "Root/imgBG/btnMusic/Text": "MUSIC: ON" or "MUSIC: OFF"
    fw::Button* btnSound = nullptr;  // "Root/imgBG/btnSound": flips the sound effects
    fw::Text* txtSound = nullptr;    // "Root/imgBG/btnSound/Text": "SOUND: ON" or "SOUND: OFF"
    fw::Button* btnClose = nullptr;  // "Root/imgBG/btnClose": closes the window

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;
    void OnClose() override { BaseWindow::OnClose(); }

    void OnBtnMusicClick();
    void OnBtnSoundClick();
    void OnBtnCloseClick();

  private:
    /// Shows both switches as the settings stand.
    void Refresh();
};
