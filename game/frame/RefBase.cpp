#include "game/frame/RefBase.h"

#include <limits>
#include <typeinfo>

#include "game/frame/D2TableMgr.h"
#include "game/frame/Singleton.h"

void RefBase::LoadByLine(const Row& row, int rowLine) {
    lineValue = row;
    line = rowLine;
}

std::string RefBase::ClassName() const {
    return SingletonTypeName(typeid(*this));
}

void RefBase::LogCellError(const std::string& key, const std::string& value) const {
    fw::Log::ErrorF("表\"{}\"：第{}行第{}列数据填写错误: {}", ClassName(), line, key, value);
}

void RefBase::LogEnumError(const std::string& key, const char* enumName, const std::string& value) {
    fw::Log::ErrorF("字段名{}:填写错误 {}枚举不存在{}这个值, 将返回一个默认值", key, enumName, value);
}

const std::string* RefBase::Cell(const std::string& key) {
    auto it = lineValue.find(key);
    return it == lineValue.end() ? nullptr : &it->second;
}

int RefBase::GetInt(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return 0;
    }
    int v = 0;
    if (D2TableMgr::TryParseInt(*cell, v)) return v;
    // A number too large for an int ("99999999999999999999", "1e39") is held at the int limit
    // with an error line: a price typed with a digit too many stays unaffordable instead of
    // reading as 0, free.
    double d = 0;
    if (D2TableMgr::TryParseNumber(*cell, d) &&
        (d > double(std::numeric_limits<int>::max()) || d < double(std::numeric_limits<int>::min()))) {
        LogCellError(key, *cell);
        return d > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return 0;
}

float RefBase::GetFloat(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return 0.0f;
    }
    float v = 0.0f;
    if (D2TableMgr::TryParseFloat(*cell, v)) return v;
    // A number beyond the float range would be an infinity: an error line, and 0.
    double d = 0;
    if (D2TableMgr::TryParseNumber(*cell, d)) LogCellError(key, *cell);
    return 0.0f;
}

bool RefBase::GetBool(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return false;
    }
    if (cell->empty()) return false;
    if (EqualsIgnoreCase(*cell, "true")) return true;
    if (EqualsIgnoreCase(*cell, "false")) return false;
    LogCellError(key, *cell);
    return false;
}

std::string RefBase::GetString(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return std::string();
    }
    return *cell;
}
