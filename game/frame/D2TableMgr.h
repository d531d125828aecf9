#pragma once
// The tab-separated reference table format and its parser.
//
// Text format: lines are cut at '\n'; lines with no characters at all are dropped before the
// rest are numbered from 1. Line `fieldLine` (2 in the game) holds the field names, lines from
// `contentLine` (3) on hold rows; earlier lines carry notes for the table's authors and are not
// read. A line that is blank after trimming (a lone '\r') is skipped but keeps its number. Cells
// are split at tabs and trimmed; a row is keyed by its first cell exactly as written.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/log/Log.h"
#include "game/frame/OrderedMap.h"
#include "game/frame/RefBase.h"
#include "game/frame/Singleton.h"
#include "game/frame/TextAsset.h"

/// One parsed row: field name to trimmed cell value.
using D2Row = std::unordered_map<std::string, std::string>;
/// A parsed table: row key (the untrimmed first cell) to row, in the order of the lines.
using D2Table = OrderedMap<std::string, D2Row>;

class D2TableMgr {
  public:
    /// Parses a text asset; an empty table when `asset` is null.
    static D2Table LoadTable(const TextAsset* asset, int fieldLine, int contentLine);
    /// Parses table text (format above). Bad lines are logged and skipped; a data line before
    /// the field names stops the parse with the rows read so far.
    static D2Table LoadTableByText(const std::string& tableName, const std::string& tableText, int fieldLine,
                                   int contentLine);

    /// Turns parsed rows into row objects of TValue, in row order, numbering them from 3; a key
    /// seen again replaces the earlier object in place. Logs the end line; returns true.
    template <class TKey, class TValue>
    static bool LoadByTable(OrderedMap<TKey, std::shared_ptr<TValue>>& table, const D2Table& parsed);

    /// The text with white space (space, tab, CR, LF, VT, FF) removed at both ends.
    static std::string_view Trim(std::string_view s);
    /// Integer parse as the tables write integers: optional white space and sign, decimal digits.
    /// False (out unchanged) for anything else or a value outside int.
    static bool TryParseInt(std::string_view s, int& out);
    /// Float parse in "en-US" form ("1,234.5", "-2e3", ".5"); culture independent. False (out
    /// unchanged) for anything else or a value that does not fit a float.
    static bool TryParseFloat(std::string_view s, float& out);
    /// A number in the same "en-US" form, as a double; one too large for a double gives +-the
    /// largest double. False (out unchanged) when the text is not a number.
    static bool TryParseNumber(std::string_view s, double& out);
    /// The name a row class's table goes by: class name less its first three letters, lower case
    /// ("RefShop" gives "shop").
    static std::string TableNameOf(const std::string& className);

    /// Converts a key cell to the table's key type (int: 0 when it does not parse; string: as
    /// is; an enumeration: member name in any letter case, else the default member).
    template <class TKey>
    static TKey ConvertKey(const std::string* cell);
};

template <class TKey>
TKey D2TableMgr::ConvertKey(const std::string* cell) {
    if constexpr (std::is_same_v<TKey, int>) {
        int v = 0;
        if (cell) TryParseInt(*cell, v);
        return v;
    } else if constexpr (std::is_same_v<TKey, std::string>) {
        return cell ? *cell : std::string();
    } else {
        static_assert(std::is_enum_v<TKey>, "table keys are int, string or an enumeration");
        TKey v{};
        if (cell) EnumFromName(*cell, v);
        return v;
    }
}

template <class TKey, class TValue>
bool D2TableMgr::LoadByTable(OrderedMap<TKey, std::shared_ptr<TValue>>& table, const D2Table& parsed) {
    int n = 3;
    for (const auto& [rowKey, row] : parsed) {
        auto obj = std::make_shared<TValue>();
        auto cell = row.find(obj->GetFirstKeyName());
        TKey key = ConvertKey<TKey>(cell == row.end() ? nullptr : &cell->second);
        obj->LoadByLine(row, n);
        RefBase::lineValue.clear();
        table.Set(key, std::move(obj));
        ++n;
    }
    fw::Log::InfoF("LoadTable:<{}> end !!! cnt:{}", TableNameOf(SingletonTypeName(typeid(TValue))),
                   table.size());
    return true;
}
