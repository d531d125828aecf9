/*
 * Turns a parsed shop row into typed fields and finds loaded rows by item id; the base call comes
 * first because the cell readers use the row it stores.
 */
#include "game/frame/RefShop.h"

void RefShop::LoadByLine(const Row& row, int rowLine) {
    RefBase::LoadByLine(row, rowLine);
    ItemId = GetInt("ItemId");
    SkinId = GetInt("SkinId");
    UnLockType = GetEnum<::UnLockType>("UnLockType");
    Param = GetInt("Param");
}

std::shared_ptr<const RefShop> RefShop::GetRef(int itemID) {
    if (const auto* row = cacheMap.Find(itemID)) return *row;
    fw::Log::Error("error RefShop key:" + std::to_string(itemID));
    return nullptr;
}
