#pragma once
// The shop's small enumerations.

/// A skin's state in the shop.
enum class ShopItemState : int {
    InUse = 0,   // worn now
    CanUse = 1,  // unlocked, not worn
    Lock = 2,    // not unlocked yet
};

/// What ShopItemInfo::TryUnLockItem did.
enum class UnLockItemResult : int {
    Unlocked = 0,  // the item was unlocked already
    Fail = 1,      // never returned
    Success = 2,   // the unlock was requested (TryUnLockItem sent)
};
