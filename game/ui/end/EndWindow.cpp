/*
 * Runs the level complete sequence as a chain of callbacks. OpenWin stores the reward, hides what
 * the previous opening left visible and starts DarkAni, which picks the reveal, the skin offer or
 * the reward panel; later stages start when the tween before them ends. Guarded wraps the steps
 * that continue the sequence and the video rewards, so that one from an earlier opening does
 * nothing. It relies on openSerial_, which OnPreOpen must have raised before DarkAni starts. The
 * plain and the doubled payment share rewardTaken_, and the first one to set it wins.
 */
#include "game/ui/end/EndWindow.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaturatingAdd.h"
#include "game/frame/Send.h"
#include "game/side/TimeMgr.h"
#include "game/ui/VellMsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/ShopMgr.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

namespace {

constexpr const char* kPlane = "_PlanePosition";
constexpr const char* kNotReady = "Please wait, AD not ready";

// A null transform is passed over, so a missing panel or button does not stop the sequence.
void SetShown(fw::Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}

fw::Transform* Of(fw::Button* b) {
    return b ? b->transform() : nullptr;
}

// Puts a fixed 0 before the id instead of padding to two digits: 2 gives "Skin_02", 10 gives
// "Skin_010". ShowOnly needs an exact match with the model's object name.
std::string SkinName(int id) {
    return fmt::format("Skin_0{0}", id);
}

/// Children of `holder` tagged "Skin".
std::vector<fw::Transform*> SkinModels(fw::Transform* holder) {
    std::vector<fw::Transform*> out;
    // A missing holder gives an empty list, over which ShowOnly simply does nothing.
    if (!holder) return out;
    for (fw::SceneObject* o : ToolMgr::FindAllFirstChild(holder->gameObject()))
        if (o->tag() == "Skin") out.push_back(o->transform());
    return out;
}

/// Shows only the model named `name` of `models` (none when `name` is empty).
void ShowOnly(const std::vector<fw::Transform*>& models, const std::string& name) {
    // A name that matches no model hides them all, just as an empty one does, and nothing is
    // logged.
    for (fw::Transform* m : models)
        m->gameObject()->SetActive(!name.empty() && m->gameObject()->name() == name);
}

/// Sets the scale to 0, shows the object and scales it to 1 over `seconds`; `then` at the end.
void ScaleIn(fw::Transform* t, float seconds, std::function<void()> then) {
    // With nothing to animate, `then` runs at once, so the steps behind a missing panel still
    // happen.
    if (!t) {
        if (then) then();
        return;
    }
    // The scale is cleared before the object is activated; the previous opening left it at 1, and
    // it could otherwise appear at full size first.
    Util::SetScale(t, 0);
    t->gameObject()->SetActive(true);
    fw::TweenManager::Current().Scale(t, 1.0f, seconds).OnComplete([then] {
        if (then) then();
    });
}

}  // namespace

void EndWindow::OpenWin(int gold) {
    // A second level end while the window is up would count the skin progress twice.
    if (EndWindow* open = Instance(); open && open->hasOpen) {
        fw::Log::Warning(fmt::format("EndWindow: already open; the reward of {} coins is ignored", gold));
        return;
    }
    WindowMgr::Instance().OpenWindow<EndWindow>();
    EndWindow* w = Instance();
    if (!w || !w->hasOpen) return;  // the window manager has logged why
    // CountReward reads this later, so it has to be set before DarkAni starts the chain.
    w->gainGold = gold;
    const std::string goldText = ToolMgr::ACNum(CurrencyMgr::Instance().Gold(), false, 3);
    if (w->txtGold) w->txtGold->SetText(goldText);
    if (w->txtReward) w->txtReward->SetText("0");
    if (w->txtDoubleGold) w->txtDoubleGold->SetText("0");
    if (w->txtGetGold) w->txtGetGold->SetText(ToolMgr::ACNum(gold, false, 3));
    // The last opening may have left these active; they stay hidden until their own stage scales
    // them in.
    SetShown(w->rewardTran, false);
    SetShown(w->skinUnlockTran, false);
    SetShown(Of(w->btnGet), false);
    // Comes last because it can activate a panel within this very call, which the hiding above
    // would undo.
    w->DarkAni();
}

float EndWindow::ProgressHeight(int progress) {
    switch (progress) {
        case 1:
            return 0.6f;
        case 2:
            return 1.8f;
        default:
            return -0.6f;
    }
}

void EndWindow::InitCtrl() {
    fw::SceneObject* root = gameObject();
    btnGet = Util::GetChildControl<fw::Button>(root, "Root/Reward/btnCollect");
    btnGetDouble = Util::GetChildControl<fw::Button>(root, "Root/Reward/btnAD");
    btnClaim = Util::GetChildControl<fw::Button>(root, "Root/SkinUnlock/btnAD");
    btnThanks = Util::GetChildControl<fw::Button>(root, "Root/SkinUnlock/btnCollect");
    rewardTran = Util::RequireChild(root, "Root/Reward", "EndWindow");
    skinUnlockTran = Util::RequireChild(root, "Root/SkinUnlock", "EndWindow");
    charTran = Util::RequireChild(root, "Root/Char", "EndWindow");
    charMaskTran = Util::RequireChild(root, "Root/CharMask", "EndWindow");
    txtGold = Util::GetChildControl<fw::Text>(root, "Root/bgCoin/Text");
    txtReward = Util::GetChildControl<fw::Text>(root, "Root/Reward/bgReword/txtMoney");
    txtGetGold = Util::GetChildControl<fw::Text>(root, "Root/Reward/btnCollect/btnCollect");
    txtDoubleGold = Util::GetChildControl<fw::Text>(root, "Root/Reward/btnAD/txtCoin");
    // The mesh's shared material is kept, so WritePlane moves the plane for whatever silhouettes
    // use that same material.
    if (auto* mesh = Util::GetChildControl<fw::MeshRenderer>(root, "Root/CharMask/Skin_02/samurai"))
        darkMaterial = mesh->sharedMaterial();
    // Only the picture is lost: WritePlane ignores a null material, while the tween still runs its
    // second and leads on to DarkAniDone.
    if (!darkMaterial)
        fw::Log::Error(
            "EndWindow: no silhouette material at Root/CharMask/Skin_02/samurai; the reveal is not drawn");
}

void EndWindow::OnPreOpen() {
    // From here on, callbacks that Guarded made during earlier openings no longer match and are
    // dropped.
    ++openSerial_;
    rewardTaken_ = false;
    // The models are kept between openings; if none were found, the search is repeated next time.
    if (chars.empty()) InitSkin();
    // A starting choice: DarkAni replaces it with a locked skin when there is no reveal left to
    // play.
    SetSkin();
    if (TimeMgr::HasInstance() && TimeMgr::Instance().isExceedTime)
        if (VellGames::AdManager* ads = VellGames::AdManager::Instance()) ads->ShowInterstitialAD();
}

void EndWindow::InitMsg() {
    if (btnGet) btnGet->onClick().AddListener(fw::Listener<>(this, &EndWindow::OnBtnGetClick));
    if (btnGetDouble)
        btnGetDouble->onClick().AddListener(fw::Listener<>(this, &EndWindow::OnBtnGetDoubleClick));
    if (btnClaim) btnClaim->onClick().AddListener(fw::Listener<>(this, &EndWindow::OnBtnClaimClick));
    if (btnThanks) btnThanks->onClick().AddListener(fw::Listener<>(this, &EndWindow::OnBtnThanksClick));
}

// Removes the same object and method pairs that InitMsg adds. A button wired there needs its line
// here too, or its listener stays attached.
void EndWindow::ClearMsg() {
    if (btnGet) btnGet->onClick().RemoveListener(fw::Listener<>(this, &EndWindow::OnBtnGetClick));
    if (btnGetDouble)
        btnGetDouble->onClick().RemoveListener(fw::Listener<>(this, &EndWindow::OnBtnGetDoubleClick));
    if (btnClaim) btnClaim->onClick().RemoveListener(fw::Listener<>(this, &EndWindow::OnBtnClaimClick));
    if (btnThanks) btnThanks->onClick().RemoveListener(fw::Listener<>(this, &EndWindow::OnBtnThanksClick));
}

// ---- skins

void EndWindow::InitSkin() {
    chars = SkinModels(charTran);
    charMasks = SkinModels(charMaskTran);
}

void EndWindow::SetSkin() {
    curItemId = ShopMgr::Instance().MaxLevel();
    ShowOnly(chars, SkinName(curItemId));
    ShowOnly(charMasks, SkinName(curItemId));
}

// The empty name hides all silhouettes, since a skin offered this way has no reveal to play.
void EndWindow::SetSkin(int id) {
    curItemId = id;
    ShowOnly(chars, SkinName(id));
    ShowOnly(charMasks, "");
}

void EndWindow::WritePlane(float y) {
    if (!darkMaterial) return;
    // The current vector is read first so that x and z survive; only y moves, and w is written as
    // 0.
    fw::Vector4 v = darkMaterial->GetVector(kPlane);
    darkMaterial->SetVector(kPlane, {v.x, y, v.z, 0});
}

float EndWindow::SetCurProgress(int progress) {
    const float p = ProgressHeight(progress);
    WritePlane(p);
    return p;
}

// Captures the serial at the time of the call, not when the step runs. A step made in opening 3
// finds serial 4 after a reopening and is skipped; the handle covers a window destroyed in
// between, and hasOpen one that is closed.
std::function<void()> EndWindow::Guarded(void (EndWindow::*step)()) {
    fw::Handle<EndWindow> self(this);
    const int serial = openSerial_;
    return [self, serial, step] {
        EndWindow* w = self.Get();
        if (w && w->hasOpen && w->openSerial_ == serial) (w->*step)();
    };
}

void EndWindow::DarkAni() {
    ShopMgr& shop = ShopMgr::Instance();
    if (shop.HasNewItem()) {
        // The plane jumps to the start height at once, so the silhouette is right before the
        // tween's first update.
        const float p = SetCurProgress(shop.Progress());
        fw::Handle<EndWindow> self(this);
        auto done = Guarded(&EndWindow::DarkAniDone);
        fw::TweenManager::Current()
            .Value(p, p + kPlaneStep, kStepSeconds,
                   [self](float y) {
                       // Checks only that the window exists, not the serial, because this moves
                       // the plane and never advances the sequence.
                       if (EndWindow* w = self.Get()) w->WritePlane(y);
                   })
            .SetEase(fw::Ease::Flash)
            .SetLink(fw::Handle<fw::Component>(this))
            .OnComplete(done);
        return;
    }
    // An id of 0 means there is no skin to offer, and the reward follows directly.
    if (shop.LockSkinID() != 0) {
        // Asked again: the offer is a fresh random pick among the locked skins.
        SetSkin(shop.LockSkinID());
        // SetSkin has stored the pick in curItemId, so a claim unlocks the skin on screen and not
        // yet another random one.
        ShowUnlock();
        return;
    }
    ShowReward();
}

// Reached through Guarded, so a window closed during the reveal sends no AddProgress. The message
// goes out before CanUnLock is asked, because the answer has to include the level just completed.
void EndWindow::DarkAniDone() {
    Send::SendMsg(SendType::AddProgress);
    if (ShopMgr::Instance().CanUnLock())
        ShowUnlock();
    else
        ShowReward();
}

void EndWindow::ShowUnlock() {
    fw::Transform* thanks = Of(btnThanks);
    // The decline button starts at zero size and grows only after the panel is in, so the claim
    // button is seen first.
    if (thanks) Util::SetScale(thanks, 0);
    // The handle is what the delayed callback keeps, as the button may be gone by the time the
    // panel has scaled in.
    fw::Handle<fw::SceneObject> thanksHandle(thanks ? thanks->gameObject() : nullptr);
    ScaleIn(skinUnlockTran, kStepSeconds, [thanksHandle] {
        if (fw::SceneObject* t = thanksHandle.Get())
            fw::TweenManager::Current().Scale(t->transform(), 1.0f, kStepSeconds);
    });
}

void EndWindow::ShowReward() {
    ScaleIn(rewardTran, kStepSeconds, Guarded(&EndWindow::CountReward));
}

// The amounts shown are computed as floats, apart from the coins paid: for 85 the texts count to
// 85 and 170. Only the second count carries a callback; both last equally long, so the plain
// button follows when they are done.
void EndWindow::CountReward() {
    ToolMgr& tool = ToolMgr::Instance();
    tool.Timer_Count(0, static_cast<float>(gainGold), kStepSeconds, txtReward, nullptr);
    tool.Timer_Count(0, 2.0f * static_cast<float>(gainGold), kStepSeconds, txtDoubleGold,
                     Guarded(&EndWindow::ShowGetButton));
}

void EndWindow::ShowGetButton() {
    ScaleIn(Of(btnGet), kStepSeconds, nullptr);
}

// ---- buttons

void EndWindow::ShowTip() {
    if (VellMsgTipWindow* tip = VellMsgTipWindow::Instance()) tip->ShowTip(kNotReady);
}

void EndWindow::OnBtnGetClick() {
    if (rewardTaken_) return;
    // Set before anything is paid or closed, so a second tap or a late video finds the reward
    // gone.
    rewardTaken_ = true;
    {
        // The reward and the level counters that Skip advances are one step of the save: a kill
        // in between must not leave the reward paid for a level that is still to be played.
        LocalSave::Transaction tx;
        CurrencyMgr& coins = CurrencyMgr::Instance();
        coins.SetGold(SaturatingAdd(coins.Gold(), gainGold, "Gold"));
        CloseWindow();
        Send::SendMsg(SendType::Skip);
    }
    // Sent after the transaction's scope has ended; the effect is no part of the saved step. The
    // doubled reward sends 15 instead of 5.
    Send::SendMsg(SendType::ShowFlyEffect, {5});
}

void EndWindow::OnBtnGetDoubleClick() {
    if (rewardTaken_) return;
    VellGames::AdManager* ads = VellGames::AdManager::Instance();
    if (!ads || !ads->IsRewardADReady()) {
        ShowTip();
        return;
    }
    // rewardTaken_ stays false while the video runs, since it may never pay; the plain button
    // therefore remains usable, and SuccessAD_DoubleGold tests the flag again.
    ads->ShowRewardAD("SkipLevel", Guarded(&EndWindow::SuccessAD_DoubleGold));
}

void EndWindow::SuccessAD_DoubleGold() {
    // A second video finished during the first one's delay, or the plain reward came first.
    if (rewardTaken_) {
        fw::Log::Info("EndWindow: the doubled reward came after the reward was taken; nothing paid");
        return;
    }
    rewardTaken_ = true;
    {
        LocalSave::Transaction tx;  // reward and level counters together, as in OnBtnGetClick
        CurrencyMgr& coins = CurrencyMgr::Instance();
        // Both additions saturate, first the doubling and then the balance: a reward of 85 on 1000
        // coins gives 170, then 1170.
        coins.SetGold(SaturatingAdd(coins.Gold(), SaturatingAdd(gainGold, gainGold, "Gold"), "Gold"));
        CloseWindow();
        Send::SendMsg(SendType::Skip);
    }
    Send::SendMsg(SendType::ShowFlyEffect, {15});
}

void EndWindow::OnBtnClaimClick() {
    VellGames::AdManager* ads = VellGames::AdManager::Instance();
    if (!ads || !ads->IsRewardADReady()) {
        ShowTip();
        return;
    }
    ads->ShowRewardAD("ClaimSkin", Guarded(&EndWindow::SuccessAD_ClaimSkin));
}

void EndWindow::SuccessAD_ClaimSkin() {
    // The offer was declined (or already claimed) while the video's reward was on its way.
    if (!skinUnlockTran || !skinUnlockTran->gameObject()->activeSelf()) {
        fw::Log::Info("EndWindow: the skin video came after the offer was closed; nothing unlocked");
        return;
    }
    Send::SendMsg(SendType::TryUnLockItem, {curItemId});
    // The panel's active state doubles as the mark of an open offer. Hiding it here makes a
    // further claim or decline return early, so ShowReward starts once.
    SetShown(skinUnlockTran, false);
    ShowReward();
}

void EndWindow::OnBtnThanksClick() {
    // Ignores a tap once the offer is settled, which would otherwise restart the reward panel and
    // its counting.
    if (!skinUnlockTran || !skinUnlockTran->gameObject()->activeSelf()) return;
    SetShown(skinUnlockTran, false);
    ShowReward();
}
