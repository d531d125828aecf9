#pragma once
// The skin state: the shop's items in table order with their lock state, the skin in use, and
// the progress that reveals one more skin every three completed levels. Everything it keeps is
// in the save at once.

#include <memory>
#include <vector>

#include "game/frame/BoxedArgs.h"
#include "game/frame/Singleton.h"
#include "game/ui/shop/ShopItemInfo.h"

class ShopMgr : public Singleton<ShopMgr> {
  public:
    /// Builds the item list from the shop table and registers OnUnLockItem (TryUnLockItem),
    /// OnTaskComplete (TaskComplete) and OnAddProgress (AddProgress). Saved values of another
    /// type than int are reported with an error line (they read as their defaults).
    void Init();
    /// Removes the listeners.
    void Clear();
    void InitMsg();
    void ClearMsg();

    /// Skin id in use ("UseItemID", default 1).
    int UseItemId() const;
    /// Stores the skin id in use and sends UseItemChange [skinId].
    void SetUseItemId(int skinId);
    /// Completed levels towards the next revealed skin ("PROGRESS", default 0).
    int Progress() const;
    void SetProgress(int value);
    /// Highest revealed level ("CUR_MAX_LEVELSKIN", default 2): skins with a smaller id show.
    int MaxLevel() const;
    void SetMaxLevel(int value);

    /// The first item whose row has `itemId`; null when none.
    ShopItemInfo* GetItemInfo(int itemId);
    /// Unlocks the item and refreshes every item; an unknown id logs "iteminfo is null:<id>".
    void TryUnLockItem(int itemId);
    /// The shop's buy: when the balance covers the item's price (its row's Param), pays it and
    /// unlocks the item (as TryUnLockItem), the payment and the unlock in one save step. False,
    /// with nothing changed, when the balance is short or no item has the id (error line).
    bool BuyItem(int itemId);
    /// Counts one completed level: every third raises MaxLevel and resets Progress to 0.
    void AddProgress();
    /// MaxLevel below 10.
    bool HasNewItem() const { return MaxLevel() < 10; }
    /// Progress is 0.
    bool CanUnLock() const { return Progress() == 0; }
    /// Once MaxLevel is 10 or more, a random skin id among the locked items; else (or when none
    /// is locked) 0.
    int LockSkinID();
    /// Rebuilds itemInfoList: one item per shop row, in table order.
    void InitList();

    // Listeners.
    void OnUnLockItem(const BoxedArgs& objs);  ///< TryUnLockItem [int item id]
    /// TaskComplete [int task id]: unlocks the task's items, then refreshes every item.
    void OnTaskComplete(const BoxedArgs& objs);
    void OnAddProgress(const BoxedArgs& objs);  ///< AddProgress

    std::vector<std::unique_ptr<ShopItemInfo>> itemInfoList;  // one per shop row, in table order
    std::vector<int> lockSkinID;                              // scratch list of LockSkinID
};
