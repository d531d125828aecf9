/*
 * Gives the HUD static access to saved progress, the joystick, windows, timers and screen
 * conversion. It holds no state of its own: the getters read the save on demand, the stick calls
 * pass events on to the JoystickProxy that SetUpJoystick returned, and the timers run on the
 * current tween manager. Joystick code is compiled in only where its header exists.
 */
#include "game/ui/main/HudLinks.h"

#include "engine/camera/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/ui/WindowMgr.h"
#include "game/util/ToolMgr.h"
#include "game/util/UIRootTwoD.h"
#include "game/util/Util.h"

#if __has_include("game/player/JoystickProxy.h")
#include "game/player/JoystickProxy.h"
#define HUD_HAS_JOYSTICK 1
#else
// Without the header JoystickProxy is only a forward declaration, so code that calls its members
// has to be left out by the preprocessor.
#define HUD_HAS_JOYSTICK 0
#endif

// The coin, guide and skin managers keep these values in the save and write through at once, so
// reading the save gives what they hold.
int HudLinks::Gold() {
    return LocalSave::GetInt(SaveKey::Gold, SaveDefault::Gold);
}

bool HudLinks::GuideFinished() {
    return LocalSave::GetBool(SaveKey::Guild, SaveDefault::Guild);
}

int HudLinks::SkinMaxLevel() {
    return LocalSave::GetInt(SaveKey::CUR_MAX_LEVELSKIN, SaveDefault::CUR_MAX_LEVELSKIN);
}

std::optional<fw::Vector3> HudLinks::PlayerPosition() {
    return std::nullopt;
}

JoystickProxy* HudLinks::SetUpJoystick(fw::SceneObject* window) {
#if HUD_HAS_JOYSTICK
    if (auto* stick = Util::GetChildControl<JoystickProxy>(window, "Root/Joystick")) {
        stick->InitCtrl();
        return stick;
    }
#else
    (void)window;
#endif
    // Reached when the child is missing and also in a build without the joystick header; the null
    // returned makes the three stick calls answer (0, 0).
    fw::Log::Error("MainWindow: no JoystickProxy at Root/Joystick; the touch area sends (0, 0)");
    return nullptr;
}

fw::Vector2 HudLinks::StickDown(JoystickProxy* stick, const fw::PointerEventData& eventData) {
#if HUD_HAS_JOYSTICK
    if (stick) return stick->CtrlDown(eventData);
#else
    (void)stick, (void)eventData;
#endif
    return {};
}

fw::Vector2 HudLinks::StickDrag(JoystickProxy* stick, const fw::PointerEventData& eventData) {
#if HUD_HAS_JOYSTICK
    if (stick) return stick->CtrlDrag(eventData);
#else
    (void)stick, (void)eventData;
#endif
    return {};
}

fw::Vector2 HudLinks::StickUp(JoystickProxy* stick, const fw::PointerEventData& eventData) {
#if HUD_HAS_JOYSTICK
    if (stick) return stick->CtrlUp(eventData);
#else
    (void)stick, (void)eventData;
#endif
    return {};
}

void HudLinks::OpenShop() {
    WindowMgr::Instance().OpenWindow("ShopWindow");
}

void HudLinks::OpenTip(int tipType) {
    fw::Log::InfoF("MainWindow: the {} confirmation is not built yet", tipType == 1 ? "skip" : "restart");
}

void HudLinks::Timer(float seconds, std::function<void()> action) {
    // An empty action starts no tween at all.
    if (!action) return;
    fw::TweenManager::Current().DelayedCall(seconds, std::move(action));
}

void HudLinks::Timer_Text(float start, float target, float seconds, fw::Text* text,
                          std::function<void()> action) {
    // The text may be destroyed during the count; the handle then skips the update, while the
    // completion action still runs.
    fw::Handle<fw::Component> textHandle(text);
    fw::TweenManager::Current()
        .Value(start, target, seconds,
               [textHandle](float v) {
                   if (auto* t = static_cast<fw::Text*>(textHandle.Get()))
                       t->SetText(ToolMgr::GetTimeDesc(v, true));
               })
        .SetEase(fw::Ease::Flash)
        .OnComplete([action] {
            if (action) action();
        });
}

fw::Vector3 HudLinks::WorldToCanvas(const fw::Vector3& worldPos) {
    fw::Camera* cam = fw::Camera::main();
    if (!cam) return {};
    const fw::Vector3 screen = cam->WorldToScreenPoint(worldPos);
    UIRootTwoD* root = UIRootTwoD::Instance();
    const fw::Vector2 size = root ? root->NormalCanvasSize() : fw::Vector2(750, 1334);
    const fw::Vector2 px = fw::Camera::screenSize();
    if (px.x <= 0 || px.y <= 0) return {};
    // Scales pixels to canvas units, then moves the origin from the bottom-left corner to the
    // centre. On a 750 x 1334 canvas and a 1500 x 2668 screen, the pixel (1500, 0) becomes (750 -
    // 375, 0 - 667) = (375, -667).
    return {size.x / px.x * screen.x - size.x / 2, size.y / px.y * screen.y - size.y / 2, 0};
}
