#pragma once
// One skin of the shop: its shop row and its state, derived from the save.

#include <memory>

#include "game/frame/RefShop.h"
#include "game/ui/shop/ShopEnums.h"

class ShopItemInfo {
  public:
    /// Remembers the row (never null) and Refresh()es.
    explicit ShopItemInfo(std::shared_ptr<const RefShop> row);

    /// Item 1 is always unlocked: stores its unlock key when it is not set.
    void Init();
    /// Init(); the state from the item's unlock key, then InUse when its skin is worn.
    void Refresh();
    /// The message tip's text when a locked skin is claimed.
    static constexpr const char* kSkinClaimed = "New skin unlocked!";

    /// Sets the unlock key, Refresh()es, puts the skin in use (UseItemChange) and sends
    /// UnLockItemSuccess [itemState]. An item that was locked is claimed: the info line
    /// "ShopItemInfo: skin <SkinId> claimed" and kSkinClaimed in the message tip.
    void UnLock();
    /// Always true.
    bool CanUnLock() const { return true; }
    /// A locked item sends TryUnLockItem [ItemId] and gives Success; otherwise Unlocked.
    UnLockItemResult TryUnLockItem();

    std::shared_ptr<const RefShop> refShop;         // the shop row
    ShopItemState itemState = ShopItemState::Lock;  // derived by Refresh
};
