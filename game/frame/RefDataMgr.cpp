/*
 * Fills the static shop and units maps through the base loader, and empties them on destruction
 * because they outlive the manager.
 */
#include "game/frame/RefDataMgr.h"

#include "game/frame/RefLanguage.h"
#include "game/frame/RefShop.h"
#include "game/frame/RefUnits.h"

RefDataMgr::~RefDataMgr() {
    RefShop::cacheMap.clear();
    RefUnits::cacheMap.clear();
    RefLanguage::cacheMap.clear();
    RefLanguage::curLang = fw::SystemLanguage::English;
}

void RefDataMgr::InitBasic() {
    LoadGeneric(RefShop::cacheMap);
    LoadGeneric(RefUnits::cacheMap);
}
