/*
 * Offers a hint in exchange for a rewarded video. Update polls the guide flag to show or hide the
 * button, a tap asks the ad manager for the video, and the reward ends in the static
 * SuccessAD_Hint, which calls the shared showHint.
 */
#include "game/ui/main/HintButton.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/levels/GuildMgr.h"
#include "game/ui/VellMsgTipWindow.h"
#include "game/util/Util.h"

namespace {
constexpr const char* kNotReady = "Please wait, AD not ready";
}  // namespace

void HintButton::Awake() {
    btnHint = Util::GetChildControl<fw::Button>(gameObject(), "btnHint");
    if (fw::Button* b = btnHint.Get())
        b->onClick().AddListener(fw::Listener<>(this, &HintButton::OnBtnHintClick));
    else
        fw::Log::Error("HintButton: no button \"btnHint\" below " + gameObject()->name());
}

void HintButton::OnDestroy() {
    if (fw::Button* b = btnHint.Get())
        b->onClick().RemoveListener(fw::Listener<>(this, &HintButton::OnBtnHintClick));
}

void HintButton::Update() {
    fw::Button* b = btnHint.Get();
    // A game without a guide manager counts as unfinished, so the button stays hidden.
    const bool shown = GuildMgr::HasInstance() && GuildMgr::Instance().finishGuild;
    if (b && b->gameObject()->activeSelf() != shown) b->gameObject()->SetActive(shown);
}

void HintButton::OnBtnHintClick() {
    VellGames::AdManager* ads = VellGames::AdManager::Instance();
    if (!ads || !ads->IsRewardADReady()) {
        if (VellMsgTipWindow* tip = VellMsgTipWindow::Instance()) tip->ShowTip(kNotReady);
        return;
    }
    // The callback is static, so the reward needs no live HintButton when it arrives.
    ads->ShowRewardAD(kPlace, &HintButton::SuccessAD_Hint);
}

void HintButton::SuccessAD_Hint() {
    if (showHint)
        showHint();
    else
        fw::Log::Error("HintButton: no hint can be shown in this game (none installed)");
}
