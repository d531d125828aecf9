/*
 * Shows the music and sound switches and flips them through SettingsMgr, which holds the state;
 * the window keeps no copy. Opening and both switch handlers go through Refresh, which reads the
 * settings again and redraws both buttons.
 */
#include "game/ui/gift/SettingWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/side/SettingsMgr.h"
#include "game/util/Util.h"

namespace {

constexpr fw::Color kOnColor{0.24f, 0.72f, 0.42f, 1};   // green: the switch is on
constexpr fw::Color kOffColor{0.45f, 0.48f, 0.55f, 1};  // grey: the switch is off

// Label and button are handled separately, so one may be missing without affecting the other.
// "MUSIC" with `on` true gives "MUSIC: ON" and a green button; the colour goes to the Image on the
// button's own object, if it has one.
void ShowSwitch(fw::Button* button, fw::Text* text, const std::string& label, bool on) {
    if (text) text->SetText(label + (on ? ": ON" : ": OFF"));
    if (!button) return;
    if (auto* img = button->gameObject()->GetComponent<fw::Image>()) img->SetColor(on ? kOnColor : kOffColor);
}

}  // namespace

void SettingWindow::InitCtrl() {
    fw::SceneObject* root = gameObject();
    btnMusic = Util::GetChildControl<fw::Button>(root, "Root/imgBG/btnMusic");
    txtMusic = Util::GetChildControl<fw::Text>(root, "Root/imgBG/btnMusic/Text");
    btnSound = Util::GetChildControl<fw::Button>(root, "Root/imgBG/btnSound");
    txtSound = Util::GetChildControl<fw::Text>(root, "Root/imgBG/btnSound/Text");
    btnClose = Util::GetChildControl<fw::Button>(root, "Root/imgBG/btnClose");
}

// The controls still show the state of the last refresh, so they are brought up to date before the
// window appears.
void SettingWindow::OnPreOpen() {
    Refresh();
}

void SettingWindow::InitMsg() {
    if (btnMusic) btnMusic->onClick().AddListener(fw::Listener<>(this, &SettingWindow::OnBtnMusicClick));
    if (btnSound) btnSound->onClick().AddListener(fw::Listener<>(this, &SettingWindow::OnBtnSoundClick));
    if (btnClose) btnClose->onClick().AddListener(fw::Listener<>(this, &SettingWindow::OnBtnCloseClick));
}

void SettingWindow::ClearMsg() {
    if (btnMusic) btnMusic->onClick().RemoveListener(fw::Listener<>(this, &SettingWindow::OnBtnMusicClick));
    if (btnSound) btnSound->onClick().RemoveListener(fw::Listener<>(this, &SettingWindow::OnBtnSoundClick));
    if (btnClose) btnClose->onClick().RemoveListener(fw::Listener<>(this, &SettingWindow::OnBtnCloseClick));
}

void SettingWindow::OnBtnMusicClick() {
    SettingsMgr& s = SettingsMgr::Instance();
    s.SetMusicOn(!s.MusicOn());
    // Draws what SettingsMgr now reports rather than the value just requested, so the label cannot
    // drift from the setting.
    Refresh();
}

void SettingWindow::OnBtnSoundClick() {
    SettingsMgr& s = SettingsMgr::Instance();
    s.SetSoundOn(!s.SoundOn());
    Refresh();
}

void SettingWindow::OnBtnCloseClick() {
    CloseWindow();
}

void SettingWindow::Refresh() {
    const SettingsMgr& s = SettingsMgr::Instance();
    ShowSwitch(btnMusic, txtMusic, "MUSIC", s.MusicOn());
    ShowSwitch(btnSound, txtSound, "SOUND", s.SoundOn());
}
