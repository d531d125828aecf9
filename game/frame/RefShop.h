#pragma once
// One row of the shop table (refdata/shop): a skin the shop offers and how it is unlocked.
// Rows keep the table's order, which is the order of the shop's cells.

#include <memory>

#include "game/frame/OrderedMap.h"
#include "game/frame/RefBase.h"
#include "game/frame/UnLockType.h"

class RefShop : public RefBase {
  public:
    int ItemId = 0;                                // the row's key
    int SkinId = 0;                                // skin shown and worn (models "Skin_0" + id)
    ::UnLockType UnLockType = ::UnLockType::None;  // how the item is unlocked
    int Param = 0;                                 // price in coins (Gold) or task id (Task)

    /// Every loaded row by ItemId, in table order.
    static inline OrderedMap<int, std::shared_ptr<RefShop>> cacheMap;

    /// "ItemId".
    std::string GetFirstKeyName() const override { return "ItemId"; }
    /// Reads ItemId, SkinId, UnLockType and Param from the row.
    void LoadByLine(const Row& row, int rowLine) override;

    /// The row of an item; null with the error line "error RefShop key:<id>" when there is none.
    static std::shared_ptr<const RefShop> GetRef(int itemID);
};
