#pragma once
// One row of the units table (refdata/units): the suffix of large amounts. Row UnitsID 0 is
// thousands ("K"), 1 millions, and so on; ToolMgr.GetUnit(k) shows row k - 1.

#include <memory>
#include <string>

#include "game/frame/OrderedMap.h"
#include "game/frame/RefBase.h"

class RefUnits : public RefBase {
  public:
    int UnitsID = 0;   // the row's key
    std::string Part;  // suffix text

    /// Every loaded row by UnitsID, in table order.
    static inline OrderedMap<int, std::shared_ptr<RefUnits>> cacheMap;

    /// "UnitsID".
    std::string GetFirstKeyName() const override { return "UnitsID"; }
    /// Reads UnitsID and Part from the row.
    void LoadByLine(const Row& row, int rowLine) override;

    /// The row of an id; null with the error line "error RefUnits key:<id>" when there is none.
    static std::shared_ptr<const RefUnits> GetRef(int id);
};
