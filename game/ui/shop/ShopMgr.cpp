#include "game/ui/shop/ShopMgr.h"

#include <limits>

#include "engine/log/Log.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaturatingAdd.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/SavedInt.h"
#include "game/util/ToolMgr.h"

void ShopMgr::Init() {
    ReadSavedInt(SaveKey::UseItemID, SaveDefault::UseItemID, "ShopMgr");
    ReadSavedInt(SaveKey::PROGRESS, SaveDefault::PROGRESS, "ShopMgr", 0);
    ReadSavedInt(SaveKey::CUR_MAX_LEVELSKIN, SaveDefault::CUR_MAX_LEVELSKIN, "ShopMgr", 0);
    InitList();
    InitMsg();
}

void ShopMgr::Clear() {
    ClearMsg();
}

void ShopMgr::InitMsg() {
    Send::RegisterMsg(SendType::TryUnLockItem, BroadcastCallBack(this, &ShopMgr::OnUnLockItem));
    Send::RegisterMsg(SendType::TaskComplete, BroadcastCallBack(this, &ShopMgr::OnTaskComplete));
    Send::RegisterMsg(SendType::AddProgress, BroadcastCallBack(this, &ShopMgr::OnAddProgress));
}

void ShopMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::TryUnLockItem, BroadcastCallBack(this, &ShopMgr::OnUnLockItem));
    Send::UnregisterMsg(SendType::TaskComplete, BroadcastCallBack(this, &ShopMgr::OnTaskComplete));
    Send::UnregisterMsg(SendType::AddProgress, BroadcastCallBack(this, &ShopMgr::OnAddProgress));
}

int ShopMgr::UseItemId() const {
    return LocalSave::GetInt(SaveKey::UseItemID, SaveDefault::UseItemID);
}

void ShopMgr::SetUseItemId(int skinId) {
    LocalSave::SetInt(SaveKey::UseItemID, skinId);
    Send::SendMsg(SendType::UseItemChange, {skinId});
}

int ShopMgr::Progress() const {
    return SavedIntAtLeast(SaveKey::PROGRESS, SaveDefault::PROGRESS, 0);
}

void ShopMgr::SetProgress(int value) {
    LocalSave::SetInt(SaveKey::PROGRESS, value);
}

int ShopMgr::MaxLevel() const {
    return SavedIntAtLeast(SaveKey::CUR_MAX_LEVELSKIN, SaveDefault::CUR_MAX_LEVELSKIN, 0);
}

void ShopMgr::SetMaxLevel(int value) {
    LocalSave::SetInt(SaveKey::CUR_MAX_LEVELSKIN, value);
}

ShopItemInfo* ShopMgr::GetItemInfo(int itemId) {
    for (auto& info : itemInfoList)
        if (info->refShop->ItemId == itemId) return info.get();
    return nullptr;
}

void ShopMgr::TryUnLockItem(int itemId) {
    ShopItemInfo* info = GetItemInfo(itemId);
    if (!info) {
        fw::Log::Error("iteminfo is null:" + std::to_string(itemId));
        return;
    }
    // The unlock and the skin put in use are one step of the save.
    LocalSave::Transaction tx;
    info->UnLock();
    for (auto& item : itemInfoList) item->Refresh();
}

bool ShopMgr::BuyItem(int itemId) {
    ShopItemInfo* info = GetItemInfo(itemId);
    if (!info) {
        fw::Log::Error("iteminfo is null:" + std::to_string(itemId));
        return false;
    }
    CurrencyMgr& coins = CurrencyMgr::Instance();
    const int price = info->refShop->Param;
    if (coins.Gold() < price) return false;
    // A kill between the payment and the unlock must leave neither or both.
    LocalSave::Transaction tx;
    coins.SetGold(price == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                           : SaturatingAdd(coins.Gold(), -price, "Gold"));
    TryUnLockItem(itemId);
    return true;
}

void ShopMgr::AddProgress() {
    LocalSave::Transaction tx;
    SetProgress(SaturatingAdd(Progress(), 1, "PROGRESS"));
    if (Progress() >= 3) {
        SetProgress(0);
        SetMaxLevel(SaturatingAdd(MaxLevel(), 1, "CUR_MAX_LEVELSKIN"));
    }
}

int ShopMgr::LockSkinID() {
    lockSkinID.clear();
    if (MaxLevel() < 10) return 0;
    for (auto& item : itemInfoList)
        if (item->itemState == ShopItemState::Lock) lockSkinID.push_back(item->refShop->SkinId);
    if (lockSkinID.empty()) return 0;
    return lockSkinID[static_cast<size_t>(ToolMgr::Instance().Range(0, static_cast<int>(lockSkinID.size())))];
}

void ShopMgr::InitList() {
    itemInfoList.clear();
    for (const auto& [id, row] : RefShop::cacheMap)
        itemInfoList.push_back(std::make_unique<ShopItemInfo>(row));
}

void ShopMgr::OnUnLockItem(const BoxedArgs& objs) {
    TryUnLockItem(Unbox<int>(objs, 0));
}

void ShopMgr::OnTaskComplete(const BoxedArgs& objs) {
    int taskId = Unbox<int>(objs, 0);
    // By index: an unlock's listeners run before the loop goes on.
    for (size_t i = 0; i < itemInfoList.size(); ++i) {
        ShopItemInfo& item = *itemInfoList[i];
        if (item.refShop->UnLockType == UnLockType::Task && item.refShop->Param == taskId) item.UnLock();
    }
    // An unlock refreshes only its own item, before the skin is put on: without this the skin
    // worn before would still read as in use and the new one as merely usable.
    for (auto& item : itemInfoList) item->Refresh();
}

void ShopMgr::OnAddProgress(const BoxedArgs& /*objs*/) {
    AddProgress();
}
