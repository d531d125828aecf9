// The reference-table parser and the row readers: any text as a table file, loaded into the
// shop and units rows as the game loads them at start-up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "game/frame/D2TableMgr.h"
#include "game/frame/RefShop.h"
#include "game/frame/RefUnits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fw::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first byte picks the field and data lines, so short headers are reached as well.
    const int fieldLine = size > 0 ? 1 + data[0] % 3 : 2;
    const D2Table parsed = D2TableMgr::LoadTableByText("fuzz", text, fieldLine, fieldLine + 1);
    RefShop::cacheMap.clear();
    RefUnits::cacheMap.clear();
    D2TableMgr::LoadByTable(RefShop::cacheMap, parsed);
    D2TableMgr::LoadByTable(RefUnits::cacheMap, parsed);
    RefShop::cacheMap.clear();
    RefUnits::cacheMap.clear();
    return 0;
}
