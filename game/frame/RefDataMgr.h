#pragma once
// The game's reference tables. Only the shop and units tables are loaded; the language table is
// read by nothing at start-up, so its dictionary stays empty and texts show their keys.

#include "game/frame/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
  public:
    RefDataMgr() = default;
    /// Forgets every loaded row (the tables live for the run; tests destroy the singletons to
    /// start a fresh game) and sets the language back to English.
    ~RefDataMgr() override;
    /// Loads RefShop.cacheMap from refdata/shop, then RefUnits.cacheMap from refdata/units.
    void InitBasic();
};
