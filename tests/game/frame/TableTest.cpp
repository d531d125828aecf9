/*
 * Follows table text from raw lines to typed rows. LoadTableByText cuts the text into an ordered
 * D2Table of text cells, LoadByTable converts that into row objects in a class's static cacheMap,
 * and GetRef or GetValue looks them up; RefDataMgr::InitBasic runs this for the shop and units
 * files. The cache maps, the current language and the cells of the row being loaded are static, so
 * the fixture clears them around each test. Many checks compare whole lists of log lines, so
 * changing a message or the order of messages breaks them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SystemLanguage.h"
#include "engine/log/Log.h"
#include "game/frame/D2TableMgr.h"
#include "game/frame/RefDataMgr.h"
#include "game/frame/RefLanguage.h"
#include "game/frame/RefShop.h"
#include "game/frame/RefUnits.h"
#include "game/frame/Send.h"
#include "tests/game/frame/TempContentDir.h"

using fw::LogLevel;

namespace {

// A row class with one field of every cell type.
class RefProbe : public RefBase {
  public:
    // Names the key column. The probe adds no fields of its own: the test calls the inherited cell
    // readers directly on a column "V".
    std::string GetFirstKeyName() const override { return "Id"; }
};

void ClearTables() {
    RefShop::cacheMap.clear();
    RefUnits::cacheMap.clear();
    RefLanguage::cacheMap.clear();
    // Assigned directly, because going through CurLang would log the change and announce it to
    // listeners.
    RefLanguage::curLang = fw::SystemLanguage::English;
    // LoadByTable leaves this empty when it ends, but a test that calls LoadByLine by itself may
    // not.
    RefBase::lineValue.clear();
}

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fw::Log::SetConsoleEnabled(std::getenv("FLATWALK_LOG") != nullptr);
        // Clearing before the test as well as after it keeps the result independent of whatever
        // ran earlier in the process.
        ClearTables();
    }
    void TearDown() override {
        SingletonRegistry::DestroyAll();
        // Needed besides DestroyAll for the tests that fill a cacheMap through LoadByTable without
        // using RefDataMgr.
        ClearTables();
        // Undoes the language override, which would otherwise reach later tests.
        fw::ClearSystemLanguage();
    }
    // Returns texts in the order they were logged, so comparing the whole list also catches
    // unexpected extra lines.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.Lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> AllLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.Lines()) out.push_back(l.text);
        return out;
    }

    // Must stay ahead of engine, which reads its root while being constructed and is destroyed
    // before the folder is removed.
    TempContentDir dir;
    fw::Engine engine{dir.root()};
    fw::LogCapture log;
};

using Rows = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;

struct ParseCase {
    const char* label;
    std::string text;
    // Both numbers count from 1, after completely empty lines have been dropped.
    int fieldLine;
    int contentLine;
    Rows rows;                        // expected, in order
    std::vector<std::string> errors;  // expected error lines, in order
};

std::vector<ParseCase> ParseCases() {
    // The first column serves twice: as the row's key and as an ordinary cell under its field
    // name. The key keeps the raw text, while cells are trimmed, so " 4" is the key of a row whose
    // ItemId is "4".
    const Rows twoRows = {{"1", {{"ItemId", "1"}, {"SkinId", "5"}}},
                          {"2", {{"ItemId", "2"}, {"SkinId", "6"}}}};
    return {
        // Line 1 looks like a row but is the authors' line: never read.
        {"four lines", "9\t9\nItemId\tSkinId\n1\t5\n2\t6\n", 2, 3, twoRows, {}},
        {"empty line between rows is dropped before numbering",
         "9\t9\nItemId\tSkinId\n1\t5\n\n2\t6",
         2,
         3,
         twoRows,
         {}},
        {"empty lines before the field line are dropped too",
         "\n\n9\t9\n\nItemId\tSkinId\n1\t5\n\n\n2\t6\n",
         2,
         3,
         twoRows,
         {}},
        {"CRLF line ends are trimmed from fields and cells",
         "Note\r\nItemId\tSkinId\r\n1\t5\r\n2\t6\r\n",
         2,
         3,
         twoRows,
         {}},
        // "\r" alone is not empty, so it takes number 2; the field names land on line 3 and are read
        // as a data line before any field names.
        {"blank line keeps its number",
         "Note\n\r\nItemId\tSkinId\n1\t5\n",
         2,
         3,
         {},
         {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
        {"lone cell in a two-field table",
         "Note\nItemId\tSkinId\n3\n4\t8\n",
         2,
         3,
         {{"4", {{"ItemId", "4"}, {"SkinId", "8"}}}},
         {"这是一个空行,表:t , 行:3"}},
        {"lone cell in a one-field table is a row",
         "Note\nKey\nStart\n",
         2,
         3,
         {{"Start", {{"Key", "Start"}}}},
         {}},
        {"key keeps its blank, the cell is trimmed",
         "Note\nItemId\tSkinId\n 4\t5\n",
         2,
         3,
         {{" 4", {{"ItemId", "4"}, {"SkinId", "5"}}}},
         {}},
        {"duplicate key: later row skipped, parse goes on",
         "Note\nItemId\tSkinId\n1\t5\n1\t6\n2\t6\n",
         2,
         3,
         twoRows,
         {"ParseTable duplicate key, table: t, key: 1, line: 4; the row is skipped"}},
        {"short row gets empty cells, extra cells are ignored",
         "Note\nA\tB\tC\n1\t2\n3\t4\t5\t6\n",
         2,
         3,
         {{"1", {{"A", "1"}, {"B", "2"}, {"C", ""}}}, {"3", {{"A", "3"}, {"B", "4"}, {"C", "5"}}}},
         {}},
        {"repeated field name: later cell wins",
         "Note\nA\tB\tA\n1\t2\t3\n",
         2,
         3,
         {{"1", {{"A", "3"}, {"B", "2"}}}},
         {}},
        {"field names and cells are trimmed",
         "Note\n ItemId \t SkinId\n1\t  5 \n2 \t6\n",
         2,
         3,
         {{"1", {{"ItemId", "1"}, {"SkinId", "5"}}}, {"2 ", {{"ItemId", "2"}, {"SkinId", "6"}}}},
         {}},
        {"lines between the field line and the content line are not read",
         "Note\nA\tB\nskip\tme\n1\t2\n",
         2,
         4,
         {{"1", {{"A", "1"}, {"B", "2"}}}},
         {}},
        {"data before the field line stops the parse",
         "Note\n1\t2\nA\tB\n3\t4\n",
         3,
         2,
         {},
         {"ParseTable fieldCnt null(fieldLine: 3), name: t"}},
        {"empty text", "", 2, 3, {}, {}},
    };
}

}  // namespace

TEST_F(TableTest, ParserNumbersLinesAndLogsBadLines) {
    for (const ParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.label);
        // The capture is shared by all cases, so lines from the previous one have to go first.
        log.Clear();
        D2Table t = D2TableMgr::LoadTableByText("t", c.text, c.fieldLine, c.contentLine);
        Rows got;
        // Copying each row into a std::map makes the order of its cells irrelevant, while the
        // order of the rows themselves is still compared.
        for (const auto& [key, row] : t)
            got.emplace_back(key, std::map<std::string, std::string>(row.begin(), row.end()));
        EXPECT_EQ(got, c.rows);
        EXPECT_EQ(ErrorLines(), c.errors);
    }
}

TEST_F(TableTest, LoadTableOfNullAssetIsEmpty) {
    // A null asset gives an empty table without a log line, as the last check of this test
    // confirms.
    EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3).empty());
    TextAsset a{"shop", "Note\nItemId\tSkinId\n1\t5\n"};
    EXPECT_EQ(D2TableMgr::LoadTable(&a, 2, 3).size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TableTest, CellReadersGiveDefaultsAndNameTheBadCell) {
    enum Reader { Int, Float, Bool, String, Enum };
    struct CellCase {
        Reader reader;
        const char* cell;  // null: the field is missing from the row
        std::string expected;
        std::string error;  // "" when nothing is logged
    };
    // The message names the class, the line passed to LoadByLine and the column, then appends the
    // raw cell. For a missing field nothing follows the prefix.
    const std::string missing = "表\"RefProbe\"：第7行第V列数据填写错误: ";
    // Text that is not a number gives 0 without a log line, even "1.5" read as an int. Numbers out
    // of range are logged, but the results differ: 99999999999 as an int is held at 2147483647,
    // while 1e39 as a float gives 0. Empty cells give the default silently, missing fields give it
    // with an error. Bools accept true and false in any case but not "1", and enum names also
    // ignore case.
    const std::vector<CellCase> cases = {
        {Int, "12", "12", ""},
        {Int, "-3", "-3", ""},
        {Int, "12x", "0", ""},
        {Int, "99999999999", "2147483647", missing + "99999999999"},  // held at the limit, not 0
        {Int, "99999999999999999999", "2147483647", missing + "99999999999999999999"},
        {Int, "-99999999999", "-2147483648", missing + "-99999999999"},
        {Int, "1e39", "2147483647", missing + "1e39"},
        {Int, "1e400", "2147483647", missing + "1e400"},
        {Int, "1.5", "0", ""},
        {Int, "", "0", ""},
        {Int, nullptr, "0", missing},
        {Float, "1.5", "1.5", ""},
        {Float, "1,234.5", "1234.5", ""},
        {Float, "-2e3", "-2000", ""},
        {Float, "abc", "0", ""},
        {Float, "nan", "0", ""},
        {Float, "1e39", "0", missing + "1e39"},  // beyond a float: not an infinity
        {Float, "-3.5e38", "0", missing + "-3.5e38"},
        {Float, "", "0", ""},
        {Float, nullptr, "0", missing},
        {Bool, "True", "true", ""},
        {Bool, "fALSE", "false", ""},
        {Bool, "1", "false", missing + "1"},
        {Bool, "", "false", ""},
        {Bool, nullptr, "false", missing},
        {String, "a b", "a b", ""},
        {String, "", "", ""},
        {String, nullptr, "", missing},
        {Enum, "gold", "Gold", ""},
        {Enum, "TASK", "Task", ""},
        {Enum, "", "None", ""},
        {Enum, "Diamond", "None", "字段名V:填写错误 UnLockType枚举不存在Diamond这个值, 将返回一个默认值"},
        {Enum, nullptr, "None", missing},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(
            fmt::format("reader {} cell {}", static_cast<int>(c.reader), c.cell ? c.cell : "(missing)"));
        log.Clear();
        RefBase::Row row{{"Id", "1"}};
        // A null cell leaves the column out altogether, which the readers treat differently from
        // an empty one.
        if (c.cell) row["V"] = c.cell;
        RefProbe probe;
        // The readers work on the row loaded here, and the 7 comes back in their error messages.
        probe.LoadByLine(row, 7);
        std::string got;
        switch (c.reader) {
            case Int:
                got = std::to_string(probe.GetInt("V"));
                break;
            case Float:
                // Results are compared as text so that one case list can serve all readers; this
                // format prints -2000 without a decimal point.
                got = fmt::format("{}", probe.GetFloat("V"));
                break;
            case Bool:
                got = probe.GetBool("V") ? "true" : "false";
                break;
            case String:
                got = probe.GetString("V");
                break;
            case Enum:
                // Converting back to a name shows that "gold" was matched to the real member Gold.
                got = EnumToName(probe.GetEnum<UnLockType>("V"));
                break;
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(ErrorLines(),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

TEST_F(TableTest, LoadByTableConvertsKeysNumbersRowsAndKeepsOrder) {
    // " 4" converts to 4; "01" converts to 1 and replaces row "1" in its place.
    D2Table parsed = D2TableMgr::LoadTableByText(
        "shop", "Note\nItemId\tSkinId\tUnLockType\tParam\n 4\t4\tgold\t300\n1\t1\tNone\t0\n01\t7\tTask\t12\n",
        2, 3);
    // Still three rows, because at this stage the keys are the distinct texts " 4", "1" and "01".
    ASSERT_EQ(parsed.size(), 3u);
    ASSERT_TRUE(D2TableMgr::LoadByTable(RefShop::cacheMap, parsed));

    std::vector<int> keys;
    for (const auto& [k, row] : RefShop::cacheMap) keys.push_back(k);
    // File order, not numeric order: a sorted map would give 1 before 4.
    EXPECT_EQ(keys, (std::vector<int>{4, 1}));
    auto four = RefShop::GetRef(4);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->line, 3);
    EXPECT_EQ(four->UnLockType, UnLockType::Gold);
    EXPECT_EQ(four->Param, 300);
    auto one = RefShop::GetRef(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->line, 5);
    EXPECT_EQ(one->SkinId, 7);
    EXPECT_EQ(one->UnLockType, UnLockType::Task);
    EXPECT_TRUE(RefBase::lineValue.empty());
    // Counts the rows stored, so the replaced one does not add to the three that were parsed.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<shop> end !!! cnt:2"));

    // A key cell that does not parse gives key 0; a missing key field also gives 0 and the cell error.
    RefUnits::cacheMap.clear();
    D2TableMgr::LoadByTable(RefUnits::cacheMap,
                            D2TableMgr::LoadTableByText("units", "Note\nPart\tX\nK\t1\n", 2, 3));
    ASSERT_TRUE(RefUnits::cacheMap.Find(0));
    EXPECT_EQ((*RefUnits::cacheMap.Find(0))->Part, "K");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "表\"RefUnits\"：第3行第UnitsID列数据填写错误: "));
}

TEST_F(TableTest, InitBasicLoadsShopThenUnitsAndSurvivesAMissingFile) {
    // The units file is left out on purpose, to show that its failure does not undo the shop table
    // loaded before it.
    dir.Write("refdata/shop.tsv",
              "Note\nItemId\tSkinId\tUnLockType\tParam\n1\t1\tNone\t0\n2\t2\tGold\t300\n");
    RefDataMgr::Instance().InitBasic();
    // A missing file is reported between the start and end lines, and the load still finishes with
    // a count of 0.
    EXPECT_EQ(AllLines(), (std::vector<std::string>{
                              "LoadTable:<shop> start ...", "LoadTable:<shop> end !!! cnt:2",
                              "LoadTable:<units> start ...", "Failed Load_RefData from refdata/units",
                              "LoadTable:<units> end !!! cnt:0"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(RefShop::cacheMap.size(), 2u);
    EXPECT_TRUE(RefUnits::cacheMap.empty());
    // InitBasic leaves the language table alone, so it has to be loaded separately.
    EXPECT_TRUE(RefLanguage::cacheMap.empty());

    // Destroying the singletons forgets the tables, so the next test starts from nothing.
    SingletonRegistry::DestroyAll();
    EXPECT_TRUE(RefShop::cacheMap.empty());
}

TEST_F(TableTest, ShippedShopAndUnitsTablesLoadCleanly) {
    // Switches from the temporary folder to the real content, so editing the shipped tables can
    // make this test fail.
    engine.resources().SetRoot(FLATWALK_CONTENT_DIR);
    RefDataMgr::Instance().InitBasic();
    // Puts the first error text into the failure message; the empty check is needed because
    // front() on an empty vector is undefined.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (ErrorLines().empty() ? "" : ErrorLines().front());

    ASSERT_EQ(RefShop::cacheMap.size(), 9u);
    // Shop ids must run from 1 without gaps in file order. Row 1 has no unlock condition, and from
    // row 2 on Param must rise strictly, starting above 0.
    int item = 1, lastPrice = 0;
    for (const auto& [id, row] : RefShop::cacheMap) {
        SCOPED_TRACE(id);
        EXPECT_EQ(id, item);
        EXPECT_EQ(row->ItemId, item);
        EXPECT_EQ(row->SkinId, item);
        if (item == 1) {
            EXPECT_EQ(row->UnLockType, UnLockType::None);
        } else {
            EXPECT_EQ(row->UnLockType, UnLockType::Gold);
            EXPECT_GT(row->Param, lastPrice);
            lastPrice = row->Param;
        }
        ++item;
    }

    // More units may be appended freely, as long as ids go on counting from 0 in file order and
    // each has a Part.
    ASSERT_GE(RefUnits::cacheMap.size(), 4u);
    int expectedId = 0;
    for (const auto& [id, row] : RefUnits::cacheMap) {
        EXPECT_EQ(id, expectedId++);
        EXPECT_FALSE(row->Part.empty());
    }
    // The first three ids are tied to these letters, so inserting a unit before them breaks the
    // test.
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
    EXPECT_EQ(RefUnits::GetRef(2)->Part, "B");
}

TEST_F(TableTest, GetRefOfAMissingKeyLogsAndGivesNull) {
    // A failed lookup names the class and the key and returns null, so callers have to check the
    // result before using it.
    EXPECT_EQ(RefShop::GetRef(42), nullptr);
    EXPECT_EQ(RefUnits::GetRef(-1), nullptr);
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"error RefShop key:42", "error RefUnits key:-1"}));
}

TEST_F(TableTest, LanguageLookUpFallsBackToTheKey) {
    EXPECT_EQ(RefLanguage::GetValue("Start"), "Start");
    EXPECT_EQ(RefLanguage::GetValue(""), "");
    // Two lookups but one line: the empty key returns early enough to log nothing, and the other
    // is logged as Info although its text begins with "error".
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "error RefLanguage key:Start");
}

TEST_F(TableTest, LanguageRowsFollowTheCurrentLanguage) {
    struct Listener {
        int heard = 0;
        void OnLangChange() { ++heard; }
    } listener;
    // The callback is built from the address of a local object, so it has to be unregistered
    // before this function ends.
    Send::RegisterMsg(SendType::LangChange, BroadcastCallBack(&listener, &Listener::OnLangChange));
    // Set before the load, because loading a row takes over the device's language.
    fw::SetSystemLanguage(fw::SystemLanguage::ChineseSimplified);
    // In the table text \\n stands for a backslash and the letter n, not a line break, so
    // "Two\nLines" stays within one row.
    D2TableMgr::LoadByTable(RefLanguage::cacheMap,
                            D2TableMgr::LoadTableByText("language",
                                                        "Note\nKey\tCN\nStart\t开始\nTwo\\nLines\t两\\n行\n"
                                                        "Blank\t\nHi {0}\t你好 {0}\nBad {1}\t坏 {1}\n",
                                                        2, 3));
    // Loading a row sets the device's language.
    EXPECT_EQ(RefLanguage::CurLang(), fw::SystemLanguage::ChineseSimplified);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Set Language :ChineseSimplified"));
    // Every row loaded sets it again; each setting is announced.
    EXPECT_EQ(listener.heard, 5);

    EXPECT_EQ(RefLanguage::GetValue("Start"), "开始");
    // The lookup uses the key with its backslash and n as stored; the pair is turned into a real
    // line break in the returned text.
    EXPECT_EQ(RefLanguage::GetValue("Two\\nLines"), "两\n行");
    // The row exists and its cell is empty, so the result is empty; falling back to the key is for
    // a language without text here, as German shows below.
    EXPECT_EQ(RefLanguage::GetValue("Blank"), "");
    EXPECT_EQ(RefLanguage::GetValueParam("Hi {0}", "Bob"), "你好 Bob");

    // Leaves the log empty, so that the language line is the first entry and the later error count
    // starts at zero.
    log.Clear();
    RefLanguage::CurLang(fw::SystemLanguage::German);
    EXPECT_EQ(log.Lines().at(0).text, "Set Language :German");
    EXPECT_EQ(listener.heard, 6);
    EXPECT_EQ(RefLanguage::GetValue("Start"), "Start");
    // The fallback goes through the same line break conversion, so the result differs from the key
    // that was passed in.
    EXPECT_EQ(RefLanguage::GetValue("Two\\nLines"), "Two\nLines");
    EXPECT_EQ(RefLanguage::GetValue("Blank"), "Blank");
    EXPECT_EQ(RefLanguage::GetValueParam("Hi {0}", 7), "Hi 7");
    // A placeholder without its argument: the text unformatted and an error line, no throw.
    EXPECT_EQ(RefLanguage::GetValueParam("Bad {1}", 1), "Bad {1}");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The registration is matched by an equal object and method pair, so a newly built callback
    // will do.
    Send::UnregisterMsg(SendType::LangChange, BroadcastCallBack(&listener, &Listener::OnLangChange));
}
