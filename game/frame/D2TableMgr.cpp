/*
 * Turns tab-separated text into rows of trimmed strings, and converts single cells to numbers on
 * request. LoadTable passes a text asset to LoadTableByText, which numbers the non-empty lines,
 * takes the field names from one of them and pairs the cells of later lines with those names by
 * position. Values stay text in the rows; the typed parsers run when a caller such as ConvertKey
 * needs a number. The functions share no state, and the parsers write their result only on
 * success.
 */
#include "game/frame/D2TableMgr.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The views point into the text behind `line` and are valid only as long as it is. N tabs give N +
// 1 cells, so "a\t\tb" gives "a", "" and "b", and the result always has a first cell to use as the
// key.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

std::string_view D2TableMgr::Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool D2TableMgr::TryParseInt(std::string_view s, int& out) {
    s = Trim(s);
    if (s.empty()) return false;
    bool negative = false;
    size_t i = 0;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Checked after every digit, so `v` cannot overflow however long the text is. The limit is
        // one above the largest int because "-2147483648" reaches 2147483648 before its sign is
        // applied; the range test below then refuses the same digits without a minus.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

bool D2TableMgr::TryParseFloat(std::string_view s, float& out) {
    double v = 0;
    // TryParseNumber gives the largest double for "1e999", so the size test is what refuses it
    // here. It also has to precede the cast, which is undefined for a double outside float's
    // range.
    if (!TryParseNumber(s, v) || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(v);
    return true;
}

bool D2TableMgr::TryParseNumber(std::string_view s, double& out) {
    s = Trim(s);
    // Check the shape first: sign, digits with optional group commas, optional fraction, optional
    // exponent. The stream parse below would otherwise accept "inf", hex or trailing junk.
    std::string clean;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
    size_t digits = 0;
    // Commas after the first digit are dropped without counting group sizes: "1,234" becomes
    // "1234", and "1,2" reads as 12. A leading comma stops the loop with no digits and fails
    // below.
    for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || (s[i] == ',' && digits > 0)); ++i) {
        if (s[i] == ',') continue;
        clean += s[i];
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        clean += s[i++];
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) clean += s[i];
    }
    // Digits on both sides of the point count together, so ".5" and "5." pass while "." and "-"
    // fail.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
        size_t expDigits = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) clean += s[i];
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    std::istringstream in(clean);
    // A new stream takes the global locale, which might expect another decimal point than '.'.
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    // A stream sets failbit on overflow and stores the largest double; the shape is a number all
    // the same, and its sign and size are what the caller needs.
    if (in.fail() && std::fabs(v) < std::numeric_limits<double>::max()) return false;
    out = v;
    return true;
}

std::string D2TableMgr::TableNameOf(const std::string& className) {
    // A name of three characters or fewer gives an empty table name.
    std::string name = className.size() > 3 ? className.substr(3) : std::string();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

D2Table D2TableMgr::LoadTable(const TextAsset* asset, int fieldLine, int contentLine) {
    if (!asset) return D2Table();
    return LoadTableByText(asset->name, asset->text, fieldLine, contentLine);
}

D2Table D2TableMgr::LoadTableByText(const std::string& tableName, const std::string& tableText, int fieldLine,
                                    int contentLine) {
    D2Table table;
    // Number the lines that have at least one character; blank-looking lines ("\r") keep a number.
    std::vector<std::string_view> lines;
    std::string_view text(tableText);
    size_t start = 0;
    // `<=` lets empty text, or text ending in '\n', make one last pass that finds nothing, adds no
    // line and breaks.
    while (start <= text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        // "a\n\nb" numbers a as 1 and b as 2, while "a\r\n\r\nb" numbers b as 3, because the
        // middle line still holds '\r'.
        if (end > start) lines.push_back(text.substr(start, end - start));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }

    std::vector<std::string> fields;
    bool haveFields = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        std::string_view line = lines[i];
        if (Trim(line).empty()) continue;
        if (number == fieldLine) {
            fields.clear();
            for (std::string_view cell : SplitTabs(line)) fields.emplace_back(Trim(cell));
            haveFields = true;
        } else if (number >= contentLine) {
            if (!haveFields) {
                fw::Log::ErrorF("ParseTable fieldCnt null(fieldLine: {}), name: {}", fieldLine, tableName);
                return table;
            }
            std::vector<std::string_view> cells = SplitTabs(line);
            // A line without a tab counts as empty only when the table has two or more fields; a
            // one-column table keeps its single-cell rows.
            if (cells.size() < 2 && cells.size() < fields.size()) {
                fw::Log::ErrorF("这是一个空行,表:{} , 行:{}", tableName, number);
                continue;
            }
            D2Row row;
            // Cells missing at the end of a short row become empty strings, and cells beyond the
            // last field are ignored. If a field name occurs twice, the later column wins.
            for (size_t f = 0; f < fields.size(); ++f)
                row[fields[f]] = f < cells.size() ? std::string(Trim(cells[f])) : std::string();
            std::string key(cells[0]);
            // The first row with a key stays. Keys are compared untrimmed, so "7" and "7 " are two
            // rows here, though both convert to the int key 7 later.
            if (table.Contains(key)) {
                fw::Log::ErrorF("ParseTable duplicate key, table: {}, key: {}, line: {}; the row is skipped",
                                tableName, key, number);
                continue;
            }
            table.Add(key, std::move(row));
        }
    }
    return table;
}
