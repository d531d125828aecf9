#include "game/ui/shop/ShopItemInfo.h"

#include <string>

#include "engine/log/Log.h"

#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/ui/VellMsgTipWindow.h"
#include "game/ui/shop/ShopMgr.h"

ShopItemInfo::ShopItemInfo(std::shared_ptr<const RefShop> row) : refShop(std::move(row)) {
    Refresh();
}

void ShopItemInfo::Init() {
    if (refShop->ItemId == 1 && !LocalSave::GetBool(SaveKey::UnLockItemId(1), SaveDefault::UnLockItemId))
        LocalSave::SetBool(SaveKey::UnLockItemId(1), true);
}

void ShopItemInfo::Refresh() {
    Init();
    itemState = LocalSave::GetBool(SaveKey::UnLockItemId(refShop->ItemId), SaveDefault::UnLockItemId)
                    ? ShopItemState::CanUse
                    : ShopItemState::Lock;
    // Wearing wins over the lock: a skin put in use by other means shows as in use.
    if (ShopMgr::Instance().UseItemId() == refShop->SkinId) itemState = ShopItemState::InUse;
}

void ShopItemInfo::UnLock() {
    const bool claimed = itemState == ShopItemState::Lock;
    {
        // The unlock and the skin put in use are one step of the save, whoever unlocks.
        LocalSave::Transaction tx;
        LocalSave::SetBool(SaveKey::UnLockItemId(refShop->ItemId), true);
        Refresh();
        ShopMgr::Instance().SetUseItemId(refShop->SkinId);
        Send::SendMsg(SendType::UnLockItemSuccess, {itemState});
    }
    if (!claimed) return;
    // Whatever claimed it (a purchase, a video, the level end's reveal), the player is told.
    fw::Log::Info("ShopItemInfo: skin " + std::to_string(refShop->SkinId) + " claimed");
    if (VellMsgTipWindow* tip = VellMsgTipWindow::Instance()) tip->ShowTip(kSkinClaimed);
}

UnLockItemResult ShopItemInfo::TryUnLockItem() {
    if (itemState != ShopItemState::Lock) return UnLockItemResult::Unlocked;
    Send::SendMsg(SendType::TryUnLockItem, {refShop->ItemId});
    return UnLockItemResult::Success;
}
