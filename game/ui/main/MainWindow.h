#pragma once
// The in-level display: the touch area that steers the character through the on-screen stick,
// the lay-down, skin, skip and restart buttons, the coin counter, the tutorial hand and the
// double-speed countdown. It turns touches into CtrlDown / CtrlDrag / CtrlUp, keeps its buttons in
// step with the guide, the level and the character, and launches the coin fly-in effects.
//
// Controls are found once by their paths below the window root (see InitCtrl). Listeners, button
// bindings and touch bindings exist only while the window is open; what was missed while it was
// closed is caught up at the next open for the coin counter and the buttons' level state.

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "game/frame/BoxedArgs.h"
#include "game/ui/BaseWindowWrapper.h"

namespace fw {
class Button;
class EventTrigger;
class RectTransform;
class Text;
class Transform;
}  // namespace fw

class JoystickProxy;
class KeyboardStick;

class MainWindow : public BaseWindowWrapper<MainWindow> {
  public:
    fw::Button* btnLayDown = nullptr;             // "Root/btnLayDown": lay the carried item down
    fw::Button* btnSkin = nullptr;                // "Root/btnSkin": open the skin shop
    fw::Button* btnNext = nullptr;                // "Root/btnNext": skip the level (asks first)
    fw::Button* btnRestart = nullptr;             // "Root/btnRestart": restart the level (asks first)
    fw::EventTrigger* etCtrl = nullptr;           // "Root/etCtrl": the touch area that steers
    fw::Transform* goldTran = nullptr;            // "Root/bgCoin/Image": where every fly-in coin lands
    fw::Transform* guildTran = nullptr;           // "Root/guide": the tutorial hand
    fw::Transform* speedCountDownTran = nullptr;  // "Root/bgTime": the double-speed countdown panel
    fw::Text* txtGold = nullptr;                  // "Root/bgCoin/Text": the coin balance
    fw::Text* txtSpeed = nullptr;                 // "Root/bgTime/Text": the remaining double-speed time
    JoystickProxy* joystick = nullptr;            // "Root/Joystick": the on-screen stick
    bool IsDrag = false;                          // true while a drag on the touch area is under way
    KeyboardStick* keyStick = nullptr;            // arrow keys and WASD acting as a finger on etCtrl
    fw::Button* btnSetting = nullptr;             // "Root/btnSetting": the gear, opens the settings window
    fw::Text* txtLevel = nullptr;                 // "Root/txtLevel/Text": "LEVEL " and the level number

    /// The last stick vector (length 0..1, screen axes: +y up the screen); kept while closed.
    fw::Vector2 ctrlDir() const { return ctrlDir_; }

    /// Shows the lay-down button (the character calls it while its ray finds room).
    void ShowLayDown();
    /// Hides the lay-down button.
    void HindLayDown();

    // Window hooks.
    void InitCtrl() override;
    void OnPreOpen() override;
    /// Keeps "Root", and so every control, inside the screen's safe area (Engine::safeInsets).
    void Update() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    /// From a coin gain to the coin icon's pop: the fly-in's flight, seconds.
    static constexpr float kCoinLandSeconds = 1.0f;

    // Message handlers (registered in InitMsg, in this order).
    /// [int change, int balance]: shows the balance; a gain (change > 0) pops the coin icon
    /// (ToolMgr::Spring) kCoinLandSeconds later, as the fly-in coins land.
    void OnGoldChange(const BoxedArgs& objs);
    void OnPickUpItemOver();
    void OnShowLayDown();
    void OnHindLayDown();
    void OnHindMainUI();
    void OnShowMainUI();
    void OnSceneChange();
    /// [int count]: `count` coins burst from the window centre and fly to the counter.
    void OnShowFlyEffect(const BoxedArgs& objs);
    /// [float seconds]: shows the countdown panel and counts it down.
    void OnDoubleSpeedOn(const BoxedArgs& objs);
    /// One coin flies from the character to the counter; then the counter pulses.
    void OnPickUpGold();
    void OnCloseDrag();

    // Buttons.
    void OnBtnLayDownClick();
    void OnBtnSkinClick();
    void OnBtnSkipClick();
    void OnBtnRestartClick();
    void OnBtnSettingClick();
    /// Shows the level number reached (the saved "CURSCENE_ID") as "LEVEL 7".
    void RefreshLevel();

    // The touch area (pointer positions in screen pixels from the bottom left).
    void OnPointDown(const fw::PointerEventData& eventData);
    void OnDrag(const fw::PointerEventData& eventData);
    void OnPointUp(const fw::PointerEventData& eventData);

    /// The coin counter: the balance, abbreviated ("1.5K").
    void RefreshText();

  private:
    void InitWin();
    /// Takes a fly-in coin from the pool, under the system canvas, showing "coin_08"; null (and
    /// logged by the pool) when the effect is missing.
    class FxCoinProxy* TakeCoin();

    fw::Vector2 ctrlDir_;
};
