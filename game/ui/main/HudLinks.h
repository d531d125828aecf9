#pragma once
// What the in-level display reads from and asks of the managers around it, in one place: the coin
// balance, the guide and skin state, the character's position, the shop and confirmation windows,
// the game's timers and the world-to-canvas conversion. Each call forwards to the owning manager;
// where that manager is not part of the build yet, the call reads the same saved value or runs the
// same engine timer the manager would.

#include <functional>
#include <optional>

#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"

namespace fw {
class SceneObject;
class Text;
}  // namespace fw

class JoystickProxy;

class HudLinks {
  public:
    /// The coin balance (CurrencyMgr.m_gold).
    static int Gold();
    /// Whether the first-run guide is finished (GuildMgr.finishGuild).
    static bool GuideFinished();
    /// The highest level counted for skins (ShopMgr.MaxLevel); 2 on a fresh save.
    static int SkinMaxLevel();
    /// The character's world position (world units); empty while there is no character.
    static std::optional<fw::Vector3> PlayerPosition();

    /// The stick at "Root/Joystick" below `window`, set up (JoystickProxy.InitCtrl); null, with an
    /// error line, when the window has none.
    static JoystickProxy* SetUpJoystick(fw::SceneObject* window);
    /// The stick's answer to a press, a drag and a release (JoystickProxy.CtrlDown, CtrlDrag,
    /// CtrlUp): the stick vector, length 0..1; (0, 0) without a stick.
    static fw::Vector2 StickDown(JoystickProxy* stick, const fw::PointerEventData& eventData);
    static fw::Vector2 StickDrag(JoystickProxy* stick, const fw::PointerEventData& eventData);
    static fw::Vector2 StickUp(JoystickProxy* stick, const fw::PointerEventData& eventData);

    /// Opens the skin shop.
    static void OpenShop();
    /// Opens the skip or restart confirmation (0 = restart, 1 = skip).
    static void OpenTip(int tipType);

    /// Calls `action` once, `seconds` of game time from now (ToolMgr.Timer).
    static void Timer(float seconds, std::function<void()> action);
    /// Counts `text` from `start` to `target` in `seconds` as "mm:ss", then calls `action`
    /// (ToolMgr.Timer_Text).
    static void Timer_Text(float start, float target, float seconds, fw::Text* text,
                           std::function<void()> action);

    /// A world point (world units) as canvas units from the normal canvas's centre, z 0, through
    /// the main camera (TransformHelper.WorldToCanvas); the canvas centre without a main camera.
    static fw::Vector3 WorldToCanvas(const fw::Vector3& worldPos);
};
