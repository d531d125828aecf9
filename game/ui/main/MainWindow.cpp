/*
 * Runs the in-level HUD: it connects buttons, bus messages and the touch area to the level, and
 * shows coins, level number and countdown. InitCtrl finds the controls that InitMsg, InitWin and
 * the handlers then use, so it has to run first. Touch events pass through the joystick into
 * ctrlDir_ and IsDrag, which go out as Ctrl messages and are also read through Player2DView's
 * hook. Button taps open windows or send messages, and the bus messages that come back decide
 * which buttons are visible.
 */
#include "game/ui/main/MainWindow.h"

#include <optional>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/LocalSave.h"
#include "game/frame/MsgTable.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/levels/GuildMgr.h"
#include "game/player/JoystickProxy.h"
#include "game/player/Player2DView.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/gift/SettingWindow.h"
#include "game/ui/gift/TipWindow.h"
#include "game/ui/main/FxCoinProxy.h"
#include "game/ui/main/KeyboardStick.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/ShopMgr.h"
#include "game/util/ToolMgr.h"
#include "game/util/UIRootTwoD.h"
#include "game/util/Util.h"

namespace {

constexpr const char* kCoinSprite = "coin_08";

void SetShown(fw::Button* b, bool shown) {
    // A null control is skipped here, so callers can pass fields whose lookup found nothing.
    if (b) b->gameObject()->SetActive(shown);
}
void SetShown(fw::Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}
bool IsShown(fw::Transform* t) {
    // Reads the object's own active flag, so a hidden parent does not make this false.
    return t && t->gameObject()->activeSelf();
}

fw::Transform* TransformAt(fw::SceneObject* root, const char* path) {
    auto* rt = Util::GetChildControl<fw::RectTransform>(root, path);
    return rt ? rt->transform() : nullptr;
}

// The bus subscriptions of the window, in registration order (InitMsg, ClearMsg).
const MsgTable<MainWindow> kMessages = {
    {SendType::GoldChange, Listen<&MainWindow::OnGoldChange>},
    {SendType::PickUpItemOver, Listen<&MainWindow::OnPickUpItemOver>},
    {SendType::ShowLayDown, Listen<&MainWindow::OnShowLayDown>},
    {SendType::HindLayDown, Listen<&MainWindow::OnHindLayDown>},
    {SendType::HindMainUI, Listen<&MainWindow::OnHindMainUI>},
    {SendType::Restart, Listen<&MainWindow::OnShowMainUI>},
    {SendType::Skip, Listen<&MainWindow::OnShowMainUI>},
    {SendType::SceneChange, Listen<&MainWindow::OnSceneChange>},
    {SendType::ShowFlyEffect, Listen<&MainWindow::OnShowFlyEffect>},
    {SendType::DoubleSpeedOn, Listen<&MainWindow::OnDoubleSpeedOn>},
    {SendType::PickUpGold, Listen<&MainWindow::OnPickUpGold>},
    {SendType::CloseDrag, Listen<&MainWindow::OnCloseDrag>},
};

}  // namespace

void MainWindow::InitCtrl() {
    fw::SceneObject* root = gameObject();
    btnLayDown = Util::GetChildControl<fw::Button>(root, "Root/btnLayDown");
    btnSkin = Util::GetChildControl<fw::Button>(root, "Root/btnSkin");
    btnNext = Util::GetChildControl<fw::Button>(root, "Root/btnNext");
    btnRestart = Util::GetChildControl<fw::Button>(root, "Root/btnRestart");
    etCtrl = Util::GetChildControl<fw::EventTrigger>(root, "Root/etCtrl");
    goldTran = TransformAt(root, "Root/bgCoin/Image");
    guildTran = TransformAt(root, "Root/guide");
    speedCountDownTran = TransformAt(root, "Root/bgTime");
    txtGold = Util::GetChildControl<fw::Text>(root, "Root/bgCoin/Text");
    txtSpeed = Util::GetChildControl<fw::Text>(root, "Root/bgTime/Text");
    btnSetting = Util::GetChildControl<fw::Button>(root, "Root/btnSetting");
    txtLevel = Util::GetChildControl<fw::Text>(root, "Root/txtLevel/Text");
    // Without the stick the touch area sends (0, 0).
    joystick = Util::RequireChild<JoystickProxy>(root, "Root/Joystick", "MainWindow", "JoystickProxy");
    if (joystick) joystick->InitCtrl();
    // The character offers the lay-down button through this hook, as it cannot see the HUD; the
    // handle makes it do nothing once this window is gone.
    fw::Handle<fw::Component> self(this);
    PlayerView::layDownButton = [self, this](bool show) {
        // `this` is touched only after the handle has answered, and hasOpen turns requests away
        // while the window exists but is closed.
        if (!self.Get() || !hasOpen) return;
        if (show)
            ShowLayDown();
        else
            HindLayDown();
    };
    // The wall planes' flat figure reads the stick the same way.
    Player2DView::hudStick = [self, this](fw::Vector2& dir) {
        // On false the caller's direction is left untouched.
        if (!self.Get() || !hasOpen) return false;
        dir = ctrlDir_;
        // The direction is written even for a press without a drag, but the result is true only
        // while dragging, so the caller has to check the result before using it.
        return IsDrag;
    };
    // Keys act as a finger on the touch area, so they only steer while this window is open.
    keyStick = Util::AddMissingComponent<KeyboardStick>(root);
    keyStick->SetTargets(etCtrl, Util::GetChildControl<fw::RectTransform>(root, "Root/Joystick"),
                         Util::GetChildControl<fw::RectTransform>(root, "Root/Joystick/BG"));
}

namespace {

// The guide's own flag; a game without the guide manager counts it as not finished, as a fresh
// save does.
bool GuideFinished() {
    return GuildMgr::HasInstance() && GuildMgr::Instance().finishGuild;
}

// The character's world position (world units); empty while there is no character.
std::optional<fw::Vector3> PlayerPosition() {
    if (!PlayerMgr::HasInstance()) return std::nullopt;
    const PlayerView* p = PlayerMgr::Instance().player.get();
    // The player can exist before its transform is set, and both count as no character.
    if (!p || !p->Tran) return std::nullopt;
    return p->Tran->position();
}

// The skip or restart confirmation.
void OpenTip(TipType tipType) {
    if (TipWindow* tip = TipWindow::Instance()) tip->OpenWin(tipType);
}

}  // namespace

void MainWindow::Update() {
    auto* win = gameObject()->GetComponent<fw::RectTransform>();
    // Looked up again each frame and not cached, so a missing Root only skips the fitting.
    fw::Transform* rootTran = transform()->Find("Root");
    auto* root = rootTran ? rootTran->gameObject()->GetComponent<fw::RectTransform>() : nullptr;
    if (!win || !root) return;
    const fw::Engine& engine = fw::Engine::Current();
    const float canvasWidth = win->size().x;
    // The canvas may have no size yet; this avoids a division by zero and leaves Root as it was.
    if (canvasWidth <= 0 || engine.screenSize().x <= 0) return;
    const float perPixel = canvasWidth / engine.screenSize().x;  // canvas units per screen pixel
    const fw::SafeInsets in = engine.safeInsets();
    // Shrinks Root by both insets and moves it by half their difference. With a 750-unit canvas on
    // a 1500-pixel screen, one pixel is 0.5 units; insets of 100 at the top and 40 at the bottom
    // give a height change of -70 and a shift of (40 - 100) * 0.5 / 2 = -15. For a Root stretched
    // over the window with a centred pivot, that is 50 units free above and 20 below.
    const fw::Vector2 size{-(in.left + in.right) * perPixel, -(in.top + in.bottom) * perPixel};
    const fw::Vector2 shift{(in.left - in.right) * perPixel / 2, (in.bottom - in.top) * perPixel / 2};
    // Written only on a change, so a steady screen does not touch the layout each frame.
    if (root->sizeDelta() != size) root->SetSizeDelta(size);
    if (root->anchoredPosition() != shift) root->SetAnchoredPosition(shift);
}

void MainWindow::OnPreOpen() {
    InitWin();
}

void MainWindow::InitWin() {
    RefreshText();
    const bool finished = GuideFinished();
    // The guide and the restart and skip buttons exclude each other: a player still in the guide
    // sees the guide in their place.
    SetShown(guildTran, !finished);
    SetShown(btnRestart, finished);
    SetShown(btnNext, finished);
    // Shares the per-scene setup, which also decides the skin button and fills in the level
    // number. The lay-down button and the countdown are not part of it, so they are hidden
    // separately below.
    OnSceneChange();
    SetShown(btnLayDown, false);
    SetShown(speedCountDownTran, false);
}

void MainWindow::InitMsg() {
    // Whatever is registered here has to be undone in ClearMsg with the same object and method; a
    // listener added to one needs its counterpart in the other, or it would stay attached after
    // the window is cleared.
    RegisterAll(kMessages, this);
    if (btnLayDown) btnLayDown->onClick().AddListener(fw::Listener<>(this, &MainWindow::OnBtnLayDownClick));
    if (btnSkin) btnSkin->onClick().AddListener(fw::Listener<>(this, &MainWindow::OnBtnSkinClick));
    // btnNext is the skip button: its tap opens the skip confirmation and does not itself change
    // the level.
    if (btnNext) btnNext->onClick().AddListener(fw::Listener<>(this, &MainWindow::OnBtnSkipClick));
    if (btnRestart) btnRestart->onClick().AddListener(fw::Listener<>(this, &MainWindow::OnBtnRestartClick));
    if (btnSetting) btnSetting->onClick().AddListener(fw::Listener<>(this, &MainWindow::OnBtnSettingClick));
    Util::AddListener(etCtrl, fw::EventTriggerType::PointerDown,
                      fw::EventTrigger::Callback(this, &MainWindow::OnPointDown));
    Util::AddListener(etCtrl, fw::EventTriggerType::Drag,
                      fw::EventTrigger::Callback(this, &MainWindow::OnDrag));
    Util::AddListener(etCtrl, fw::EventTriggerType::PointerUp,
                      fw::EventTrigger::Callback(this, &MainWindow::OnPointUp));
}

void MainWindow::ClearMsg() {
    // The same table drives both directions, so a new bus message needs only a new row in
    // kMessages.
    UnregisterAll(kMessages, this);
    if (btnLayDown)
        btnLayDown->onClick().RemoveListener(fw::Listener<>(this, &MainWindow::OnBtnLayDownClick));
    if (btnSkin) btnSkin->onClick().RemoveListener(fw::Listener<>(this, &MainWindow::OnBtnSkinClick));
    if (btnNext) btnNext->onClick().RemoveListener(fw::Listener<>(this, &MainWindow::OnBtnSkipClick));
    if (btnRestart)
        btnRestart->onClick().RemoveListener(fw::Listener<>(this, &MainWindow::OnBtnRestartClick));
    if (btnSetting)
        btnSetting->onClick().RemoveListener(fw::Listener<>(this, &MainWindow::OnBtnSettingClick));
    Util::RemoveListener(etCtrl, fw::EventTriggerType::PointerDown,
                         fw::EventTrigger::Callback(this, &MainWindow::OnPointDown));
    Util::RemoveListener(etCtrl, fw::EventTriggerType::Drag,
                         fw::EventTrigger::Callback(this, &MainWindow::OnDrag));
    Util::RemoveListener(etCtrl, fw::EventTriggerType::PointerUp,
                         fw::EventTrigger::Callback(this, &MainWindow::OnPointUp));
}

// ---- buttons' visibility

void MainWindow::ShowLayDown() {
    SetShown(btnLayDown, true);
}

void MainWindow::HindLayDown() {
    SetShown(btnLayDown, false);
}

void MainWindow::OnGoldChange(const BoxedArgs& objs) {
    RefreshText();
    // Coins that arrive fly in to the counter first (a pick-up, the level reward, the gift); the
    // coin icon pops as they land. Spending shows no pop.
    if (Unbox<int>(objs, 0) <= 0) return;
    // The window may be destroyed before the timer fires, so it is looked up again through a
    // handle.
    fw::Handle<MainWindow> self(this);
    ToolMgr::Instance().Timer(kCoinLandSeconds, [self] {
        MainWindow* w = self.Get();
        if (w && w->goldTran) ToolMgr::Instance().Spring(w->goldTran);
    });
}

void MainWindow::OnPickUpItemOver() {
    ShowLayDown();
}

void MainWindow::OnShowLayDown() {
    ShowLayDown();
}

void MainWindow::OnHindLayDown() {
    HindLayDown();
}

void MainWindow::OnHindMainUI() {
    // The settings button, the coin counter and the touch area are not affected.
    SetShown(btnLayDown, false);
    SetShown(btnSkin, false);
    SetShown(btnNext, false);
    SetShown(btnRestart, false);
}

void MainWindow::OnShowMainUI() {
    // Runs for both Restart and Skip. Restart and skip buttons come back without asking for the
    // guide flag, and btnSkin is left as it is, since OnSceneChange decides it.
    SetShown(btnLayDown, false);
    SetShown(btnNext, true);
    SetShown(btnRestart, true);
    RefreshLevel();
}

void MainWindow::OnSceneChange() {
    const bool finished = GuideFinished();
    SetShown(btnRestart, finished);
    SetShown(btnNext, finished);
    // The skin button appears from a MaxLevel of 3 on; at 2 it is hidden.
    SetShown(btnSkin, ShopMgr::Instance().MaxLevel() >= 3);
    RefreshLevel();
}

void MainWindow::RefreshLevel() {
    // A skip raises the level number after its SceneChange, so Skip refreshes it once more.
    if (txtLevel)
        txtLevel->SetText("LEVEL " +
                          std::to_string(LocalSave::GetInt(SaveKey::CURSCENE_ID, SaveDefault::CURSCENE_ID)));
}

void MainWindow::OnCloseDrag() {
    // Only the flag is cleared and ctrlDir_ keeps its last value, so the hook reports no drag
    // until the next Drag event sets the flag again.
    IsDrag = false;
}

void MainWindow::RefreshText() {
    if (txtGold) txtGold->SetText(ToolMgr::ACNum(CurrencyMgr::Instance().Gold(), false, 3));
}

// ---- coins

FxCoinProxy* MainWindow::TakeCoin() {
    ObjectPool& pool = ObjectPool::Instance();
    fw::SceneObject* go = pool.GetGO(std::string("Particle"), "FxFly", pool.PoolTrans(), false);
    // A null result means that no coin could be taken, and both callers check for it.
    if (!go) return nullptr;
    // Pooled objects come back with the component from an earlier launch, so it is added only when
    // missing.
    auto* fx = Util::AddMissingComponent<FxCoinProxy>(go);
    UIRootTwoD* ui = UIRootTwoD::Instance();
    // The coin moves under the system canvas before SetData activates it. Without that canvas it
    // stays where the pool put it.
    if (fw::Canvas* canvas = ui ? ui->systemCanvas.Get() : nullptr)
        go->transform()->SetParent(canvas->transform(), false);
    fx->SetData(kCoinSprite);
    return fx;
}

void MainWindow::OnShowFlyEffect(const BoxedArgs& objs) {
    const int count = Unbox<int>(objs, 0);
    // Without a counter icon the coins would have no target, so none are launched.
    if (count <= 0 || !goldTran) return;
    const fw::Vector3 start = transform()->position();
    const fw::Vector3 end = goldTran->position();
    for (int i = 0; i < count; ++i) {
        FxCoinProxy* fx = TakeCoin();
        // If the pool runs dry, the coins already launched fly on and the rest are dropped.
        if (!fx) return;
        // The coins share start and end; the random angle drawn inside Spawn is what spreads them.
        fx->Spawn(start, end, 0.75f, 1.0f);
    }
}

void MainWindow::OnPickUpGold() {
    if (!goldTran) return;
    // The coin starts where the character stands on the screen: the coins' overlay canvas has
    // screen pixels for world coordinates, so the character's screen point is the start as it is.
    // (Reading canvas units back as a screen point and then taking the viewport point of that
    // lands within a pixel of the screen's bottom-left corner on this canvas.)
    fw::Vector3 start = transform()->position();
    // With no character or no main camera, the coin starts from the window's own position.
    std::optional<fw::Vector3> player = PlayerPosition();
    fw::Camera* cam = fw::Camera::main();
    if (player && cam) {
        const fw::Vector3 onScreen = cam->WorldToScreenPoint(*player);
        start = {onScreen.x, onScreen.y, 0};
    }
    const fw::Vector3 end = goldTran->position();
    if (FxCoinProxy* fx = TakeCoin()) fx->Fly(start, end, 1.0f);

    fw::Handle<fw::SceneObject> text(txtGold ? txtGold->gameObject() : nullptr);
    // The delay equals the one-second flight in FxCoinProxy::Collect, so the number swells as the
    // coin lands; change the two together. The swell takes 0.2 s up to double size and 0.2 s back
    // to 1, and it also runs when no coin could be taken.
    ToolMgr::Instance().Timer(1.0f, [text] {
        fw::SceneObject* o = text.Get();
        if (!o) return;
        auto& tweens = fw::TweenManager::Current();
        fw::Transform* t = o->transform();
        tweens.Scale(t, 2.0f, 0.2f).OnComplete([text] {
            // The text can disappear between the two halves of the swell, so the handle is asked
            // again.
            if (fw::SceneObject* again = text.Get())
                fw::TweenManager::Current().Scale(again->transform(), 1.0f, 0.2f);
        });
    });
}

// ---- double speed

void MainWindow::OnDoubleSpeedOn(const BoxedArgs& objs) {
    // The message carries the duration as a float in seconds, which is both the starting value and
    // the running time: 10 counts from 10 to 0 in 10 seconds.
    const float seconds = Unbox<float>(objs, 0);
    SetShown(speedCountDownTran, true);
    fw::Handle<MainWindow> self(this);
    ToolMgr::Instance().Timer_Text(seconds, 0, seconds, txtSpeed, [self] {
        // Sent before the window is looked up, so double speed ends even if the HUD has been
        // destroyed meanwhile.
        Send::SendMsg(SendType::DoubleSpeedOff);
        if (MainWindow* w = self.Get()) SetShown(w->speedCountDownTran, false);
    });
}

// ---- buttons

void MainWindow::OnBtnLayDownClick() {
    Send::SendMsg(SendType::LayDowmItem);
    // Hiding after the message leaves the button hidden even if a receiver showed it during the
    // send.
    HindLayDown();
}

void MainWindow::OnBtnSkinClick() {
    WindowMgr::Instance().OpenWindow("ShopWindow");
}

void MainWindow::OnBtnSkipClick() {
    // Only asks for confirmation; the HUD reacts later, when TipWindow sends Skip and OnShowMainUI
    // runs.
    OpenTip(TipType::Skip);
}

void MainWindow::OnBtnRestartClick() {
    OpenTip(TipType::Restart);
}

void MainWindow::OnBtnSettingClick() {
    WindowMgr::Instance().OpenWindow<SettingWindow>();
}

// ---- touch area

void MainWindow::OnPointDown(const fw::PointerEventData& eventData) {
    // The joystick has to see the press first, because its answer is both stored for the hook and
    // sent on the bus. State is updated before the message goes out, so a receiver that reads the
    // hook gets the new values.
    ctrlDir_ = joystick ? joystick->CtrlDown(eventData) : fw::Vector2();
    // A press alone is not steering; IsDrag becomes true with the first Drag event.
    IsDrag = false;
    Send::SendMsg(SendType::CtrlDown, {ctrlDir_});
    // The first touch dismisses the guide hint, but InitWin shows it again at the next opening
    // while the guide is unfinished.
    if (IsShown(guildTran)) SetShown(guildTran, false);
}

void MainWindow::OnDrag(const fw::PointerEventData& eventData) {
    ctrlDir_ = joystick ? joystick->CtrlDrag(eventData) : fw::Vector2();
    IsDrag = true;
    Send::SendMsg(SendType::CtrlDrag, {ctrlDir_});
}

void MainWindow::OnPointUp(const fw::PointerEventData& eventData) {
    // The stick's own release answer is stored and sent, and with IsDrag cleared the hook stops
    // reporting a direction.
    ctrlDir_ = joystick ? joystick->CtrlUp(eventData) : fw::Vector2();
    IsDrag = false;
    Send::SendMsg(SendType::CtrlUp, {ctrlDir_});
}
