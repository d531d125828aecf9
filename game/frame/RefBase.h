#pragma once
// Base of the reference table row classes. The loader hands each new row object its parsed row
// through LoadByLine; the typed cell readers read the row being loaded (lineValue) and replace a
// bad or missing cell by a default, with an error line that names the table class, the row
// number and the field.

#include <string>
#include <unordered_map>

#include "engine/log/Log.h"
#include "game/frame/EnumNames.h"

class RefBase {
  public:
    using Row = std::unordered_map<std::string, std::string>;

    virtual ~RefBase() = default;

    int line = 0;  // row number given while loading: 3 for the first data row, then 4, 5, ...
    /// The row being loaded; set by LoadByLine and cleared by the loader afterwards.
    static inline Row lineValue;

    /// The field whose value is the row's key; "refbase" in the base.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    /// Reads the row's cells; the base stores the row in lineValue and its number in `line`.
    virtual void LoadByLine(const Row& row, int rowLine);

    /// Integer cell; 0 when empty or unparsable; 0 with an error line when the field is missing.
    int GetInt(const std::string& key) const;
    /// Float cell in "en-US" form; 0 when empty or unparsable; 0 and an error line when missing.
    float GetFloat(const std::string& key) const;
    /// "True"/"False" in any letter case; false when empty; false and an error line for any other
    /// text or a missing field.
    bool GetBool(const std::string& key) const;
    /// The cell; "" when empty; "" and an error line when the field is missing.
    std::string GetString(const std::string& key) const;
    /// The member named by the cell in any letter case; the default member (value 0) when empty,
    /// and with an error line when the name is no member or the field is missing.
    template <class E>
    E GetEnum(const std::string& key) const;

  protected:
    /// The row class's own name ("RefShop"), used in error lines.
    std::string ClassName() const;
    /// Logs the cell error: table class, row number, field, cell value.
    void LogCellError(const std::string& key, const std::string& value) const;
    /// Logs the enumeration error: field, enumeration name, cell value.
    static void LogEnumError(const std::string& key, const char* enumName, const std::string& value);
    /// The cell, or null when the field is missing from the row.
    static const std::string* Cell(const std::string& key);
};

template <class E>
E RefBase::GetEnum(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return E{};
    }
    if (cell->empty()) return E{};
    E value{};
    if (!EnumFromName(*cell, value)) {
        LogEnumError(key, EnumNames<E>::typeName, *cell);
        return E{};
    }
    return value;
}
