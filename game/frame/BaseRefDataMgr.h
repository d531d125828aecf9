#pragma once
// The generic table loader: one table file into one dictionary of row objects. The file is
// "refdata/" + the row class's name less its first three letters, lower case (RefShop reads
// "refdata/shop"); field names on line 2, rows from line 3.

#include <memory>
#include <typeinfo>

#include "engine/log/Log.h"
#include "game/frame/D2TableMgr.h"
#include "game/frame/LocalAssetMgr.h"
#include "game/frame/OrderedMap.h"
#include "game/frame/Singleton.h"

template <class T>
class BaseRefDataMgr : public Singleton<T> {
  public:
    /// Loads TValue's table file into `table` (synchronously). A missing file leaves `table` as
    /// it was, after the asset error line and the end line.
    template <class TKey, class TValue>
    void LoadGeneric(OrderedMap<TKey, std::shared_ptr<TValue>>& table) {
        const std::string name = D2TableMgr::TableNameOf(SingletonTypeName(typeid(TValue)));
        fw::Log::InfoF("LoadTable:<{}> start ...", name);
        LocalAssetMgr::Instance().Load_RefData(name, [&table](const TextAsset* asset) {
            D2Table parsed = D2TableMgr::LoadTable(asset, 2, 3);
            D2TableMgr::LoadByTable(table, parsed);
        });
    }
};
