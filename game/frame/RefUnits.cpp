/*
 * Fills a units row from its cells and finds rows by id, sharing ownership so a returned row
 * survives clearing cacheMap.
 */
#include "game/frame/RefUnits.h"

void RefUnits::LoadByLine(const Row& row, int rowLine) {
    RefBase::LoadByLine(row, rowLine);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

std::shared_ptr<const RefUnits> RefUnits::GetRef(int id) {
    if (const auto* row = cacheMap.Find(id)) return *row;
    fw::Log::Error("error RefUnits key:" + std::to_string(id));
    return nullptr;
}
