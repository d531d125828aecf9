#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/engine/prefs/ChildRun.h"
#include "tests/engine/prefs/TempDir.h"

using namespace fw;
namespace fs = std::filesystem;

namespace {

// Files in `dir` whose names start with `prefix` (the set-aside copies).
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) out.push_back(e.path().string());
    }
    return out;
}

void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Both kinds of store behave the same; the file-backed one is also reopened to show persistence.
class SqlitePrefsValues : public ::testing::TestWithParam<bool> {
  protected:
    bool fileBacked() const { return GetParam(); }
    std::unique_ptr<SqlitePrefs> Make() {
        return fileBacked() ? SqlitePrefs::Open(dir / "save.db") : SqlitePrefs::InMemory();
    }
    // The store after closing and opening the file again (the same store when in memory).
    void Reopen(std::unique_ptr<SqlitePrefs>& s) {
        if (!fileBacked()) return;
        s.reset();
        s = SqlitePrefs::Open(dir / "save.db");
    }
    TempDir dir;
};

}  // namespace

TEST_P(SqlitePrefsValues, EveryTypeRoundTripsExactlyAndSurvivesReopening) {
    auto s = Make();
    const std::string nul("a\0b", 3);
    const std::string badUtf8 = "\xff\xfe";
    struct IntCase {
        std::string key;
        int value;
    };
    std::vector<IntCase> ints = {
        {"Gold", 0},      {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()},
        {"", -1},         {"'; DROP TABLE prefs; --", 7},           {nul, 3},
        {"Ünïcødé 键", 9}};
    std::vector<std::pair<std::string, float>> floats = {{"f.tenth", 0.1f},
                                                         {"f.tiny", std::numeric_limits<float>::denorm_min()},
                                                         {"f.max", std::numeric_limits<float>::max()},
                                                         {"f.-inf", -std::numeric_limits<float>::infinity()},
                                                         {"f.-0", -0.0f}};
    std::vector<std::pair<std::string, std::string>> strings = {{"s.empty", ""},
                                                                {"s.nul", nul},
                                                                {"s.bad", badUtf8},
                                                                {"s.json", "{\"target\":[1,2]}"},
                                                                {"s.long", std::string(100000, 'x')}};

    for (auto& c : ints) s->SetInt(c.key, c.value);
    for (auto& [k, v] : floats) s->SetFloat(k, v);
    s->SetFloat("f.nan", std::numeric_limits<float>::quiet_NaN());
    for (auto& [k, v] : strings) s->SetString(k, v);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        for (auto& c : ints) {
            EXPECT_TRUE(s->HasKey(c.key)) << c.key;
            EXPECT_EQ(s->GetInt(c.key, 42), c.value) << c.key;
        }
        for (auto& [k, v] : floats) {
            float got = s->GetFloat(k, 42);
            EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0)
                << k << " read " << got;  // bit for bit, -0 included
        }
        EXPECT_TRUE(std::isnan(s->GetFloat("f.nan", 42)));
        for (auto& [k, v] : strings) EXPECT_EQ(s->GetString(k, "default"), v) << k;
        Reopen(s);
    }
}

TEST_P(SqlitePrefsValues, AKeyHoldsOneTypedValueAndOtherTypesReadAsTheDefault) {
    auto s = Make();
    s->SetInt("k", 5);
    EXPECT_EQ(s->GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(s->GetString("k", "d"), "d");
    s->SetString("k", "5");  // replaces the int: one value per key
    Reopen(s);
    EXPECT_EQ(s->GetInt("k", -1), -1);
    EXPECT_EQ(s->GetString("k", "d"), "5");
    s->SetFloat("k", 2.0f);
    Reopen(s);
    EXPECT_EQ(s->GetInt("k", -1), -1);
    EXPECT_EQ(s->GetString("k", "d"), "d");
    EXPECT_EQ(s->GetFloat("k", 0), 2.0f);

    EXPECT_FALSE(s->HasKey("absent"));
    EXPECT_EQ(s->GetInt("absent", 3), 3);
    EXPECT_EQ(s->GetFloat("absent", 3.5f), 3.5f);
    EXPECT_EQ(s->GetString("absent", "x"), "x");
}

TEST_P(SqlitePrefsValues, DeleteKeyAndDeleteAllAreDurable) {
    auto s = Make();
    s->SetInt("a", 1);
    s->SetString("b", "two");
    s->SetFloat("c", 3);
    s->DeleteKey("b");
    s->DeleteKey("never-there");
    Reopen(s);
    EXPECT_TRUE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("b"));
    EXPECT_TRUE(s->HasKey("c"));
    s->DeleteAll();
    Reopen(s);
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("c"));
    EXPECT_EQ(s->ToJson(), nlohmann::json::object());
    s->SetInt("a", 9);  // usable after DeleteAll
    Reopen(s);
    EXPECT_EQ(s->GetInt("a"), 9);
}

INSTANTIATE_TEST_SUITE_P(Store, SqlitePrefsValues, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(SqlitePrefs, OpenCreatesMissingFoldersAndSaveLeavesEverythingInTheMainFile) {
    TempDir dir;
    std::string path = dir / "a/b/c/save.db";
    LogCapture log;
    auto s = SqlitePrefs::Open(path);
    EXPECT_TRUE(s->isPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    s->SetInt("Gold", 70);
    s->Save();
    // After the checkpoint the log is empty, so the main file alone carries the write.
    EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
    EXPECT_TRUE(fs::exists(path));
    s.reset();
    EXPECT_EQ(SqlitePrefs::Open(path)->GetInt("Gold"), 70);
}

// A save with nothing new skips its checkpoint; whatever was committed since the last one,
// through any kind of write, still reaches the main file at the next save.
TEST(SqlitePrefs, EveryKindOfWriteAfterASaveIsCheckpointedByTheNext) {
    struct Case {
        const char* name;
        void (*write)(SqlitePrefs&);
        int expected;  // "a" read back from the main file alone; -1: absent
    };
    const Case cases[] = {
        {"set", [](SqlitePrefs& s) { s.SetInt("a", 2); }, 2},
        {"delete", [](SqlitePrefs& s) { s.DeleteKey("a"); }, -1},
        {"delete all", [](SqlitePrefs& s) { s.DeleteAll(); }, -1},
        {"transaction",
         [](SqlitePrefs& s) {
             s.BeginTransaction();
             s.SetInt("a", 3);
             s.CommitTransaction();
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "save.db";
        auto s = SqlitePrefs::Open(path);
        s->SetInt("a", 1);
        s->Save();
        s->Save();  // nothing new
        c.write(*s);
        EXPECT_GT(fs::file_size(path + "-wal"), 0u);
        s->Save();
        EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
        // The main file alone, without the log beside it, holds the write.
        const std::string copy = dir / "copy.db";
        fs::copy_file(path, copy);
        EXPECT_EQ(SqlitePrefs::Open(copy)->GetInt("a", -1), c.expected);
    }
}

TEST(SqlitePrefs, ToJsonListsEveryKeyAndAlwaysDumps) {
    auto s = SqlitePrefs::InMemory();
    s->SetInt("Gold", 70);
    s->SetFloat("speed", 0.1f);
    s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s->SetString("name", "Bo");
    s->SetString("bad\xff", "\xfe");
    nlohmann::json j = s->ToJson();
    EXPECT_EQ(j["Gold"], 70);
    EXPECT_EQ(j["speed"].dump(), "0.1");
    EXPECT_TRUE(j["nan"].is_null());
    EXPECT_EQ(j["name"], "Bo");
    EXPECT_EQ(j.size(), 5u);
    EXPECT_NO_THROW(j.dump());  // invalid UTF-8 in a key or value must not break the trace
}

namespace {

struct CorruptCase {
    const char* name;
    // Writes the bad file at `path` (may use the store to make a real database first).
    void (*make)(const std::string& path);
    bool setAside;  // false: the file is a valid (empty) database and stays
};

void MakeRandomBytes(const std::string& path) {
    std::mt19937 rng(7);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    WriteBytes(path, bytes);
}
void MakeShortText(const std::string& path) {
    WriteBytes(path, "Gold=70\n");
}
void MakeDamagedPage(const std::string& path) {
    {
        auto s = SqlitePrefs::Open(path);
        for (int i = 0; i < 50; ++i) s->SetInt("key" + std::to_string(i), i);
    }
    // Valid header, but the table's pages overwritten.
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 4096u);
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(path, bytes);
}
void MakeForeignTable(const std::string& path) {
    Exec(path, "CREATE TABLE prefs(name TEXT, n INT); INSERT INTO prefs VALUES('x', 1);");
}
void MakeEmptyFile(const std::string& path) {
    WriteBytes(path, "");
}

}  // namespace

TEST(SqlitePrefs, AnUnreadableFileIsSetAsideReportedAndReplacedByAnEmptyStore) {
    const CorruptCase cases[] = {{"random bytes", MakeRandomBytes, true},
                                 {"short text", MakeShortText, true},
                                 {"damaged table pages", MakeDamagedPage, true},
                                 {"foreign prefs table", MakeForeignTable, true},
                                 {"empty file", MakeEmptyFile, false}};
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir / "save.db";
        c.make(path);
        std::string original = ReadBytes(path);

        LogCapture log;
        auto s = SqlitePrefs::Open(path);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->isPersistent());
        EXPECT_EQ(s->ToJson(), nlohmann::json::object());
        std::vector<std::string> aside = FilesStartingWith(dir.path(), "save.db.corrupt-");
        if (!c.setAside) {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            continue;
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == original);  // nothing of the bad file is lost
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, path + " is not a readable settings database"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it to " + aside[0]));

        s->SetInt("Gold", 5);
        s.reset();
        log.Clear();
        EXPECT_EQ(SqlitePrefs::Open(path)->GetInt("Gold"), 5);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST(SqlitePrefs, ASecondBadFileInTheSameSecondGetsItsOwnName) {
    TempDir dir;
    std::string path = dir / "save.db";
    MakeShortText(path);
    SqlitePrefs::Open(path).reset();
    MakeRandomBytes(path);
    SqlitePrefs::Open(path).reset();
    EXPECT_EQ(FilesStartingWith(dir.path(), "save.db.corrupt-").size(), 2u);
}

TEST(SqlitePrefs, APathThatCannotBeOpenedGivesAWorkingMemoryStoreAndTouchesNothing) {
    TempDir dir;
    std::string path = dir / "save.db";
    fs::create_directory(path);  // a folder where the file should be
    LogCapture log;
    auto s = SqlitePrefs::Open(path);
    EXPECT_FALSE(s->isPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open " + path));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(FilesStartingWith(dir.path(), "save.db.corrupt-").empty());
    s->SetInt("Gold", 3);
    EXPECT_EQ(s->GetInt("Gold"), 3);
}

TEST(SqlitePrefs, DefaultSavePathFollowsXdgDataHomeThenHome) {
    struct EnvCase {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const EnvCase cases[] = {{"/data", "/home/u", "/data/flatwalk/save.db"},
                             {std::nullopt, "/home/u", "/home/u/.local/share/flatwalk/save.db"},
                             {"", "/home/u", "/home/u/.local/share/flatwalk/save.db"},
                             {"relative/dir", "/home/u", "/home/u/.local/share/flatwalk/save.db"},
                             {std::nullopt, std::nullopt, "save.db"}};
    auto saved = [](const char* n) -> std::optional<std::string> {
        const char* v = std::getenv(n);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* n, const std::optional<std::string>& v) {
        if (v)
            setenv(n, v->c_str(), 1);
        else
            unsetenv(n);
    };
    std::optional<std::string> xdg0 = saved("XDG_DATA_HOME"), home0 = saved("HOME");
    for (const EnvCase& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(DefaultSavePath(), c.expected);
    }
    put("XDG_DATA_HOME", xdg0);
    put("HOME", home0);
}

// A save that this process may read but not write opens read-only: its progress is there for
// the run, each write is an error line and holds in memory, and the file is left as it was.
// The folder case matters most: SQLite cannot make its log beside a file in a read-only folder.
TEST(SqlitePrefs, ASaveThatCannotBeWrittenIsOpenedReadOnly) {
    FW_SKIP_WITHOUT_FORK();
    struct Case {
        const char* name;
        mode_t folder, file;
    };
    for (Case c : {Case{"read-only folder", 0555, 0644}, Case{"read-only file", 0777, 0444}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir / "ro";
        const std::string path = folder + "/save.db";
        std::filesystem::create_directory(folder);
        {
            auto p = SqlitePrefs::Open(path);
            p->SetInt("Gold", 77);
            p->SetInt("SCENE_ID", 9);
        }
        const std::string bytes = ReadBytes(path);
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(path.c_str(), c.file);
        ::chmod(folder.c_str(), c.folder);
        // The check runs in a child that, when the tests run as root, becomes "nobody": root
        // would write through any mode.
        ChildResult r = RunChild([&](ChildReporter& rep) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(4);
            LogCapture log;
            auto p = SqlitePrefs::Open(path);
            rep.Report(p->GetInt("Gold"));
            rep.Report(p->GetInt("SCENE_ID"));
            rep.Report(p->isReadOnly() ? 1 : 0);
            const int opening = log.Count(LogLevel::Error);
            p->SetInt("Gold", 100);
            p->SetInt("SCENE_ID", 10);
            rep.Report(p->GetInt("Gold"));
            rep.Report(opening);
            rep.Report(log.Count(LogLevel::Error) - opening);
        });
        ::chmod(folder.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.stderrText;
        ASSERT_EQ(r.reports.size(), 6u) << r.stderrText;
        EXPECT_EQ(r.reports[0], 77);  // the progress is kept, not replaced by an empty store
        EXPECT_EQ(r.reports[1], 9);
        EXPECT_EQ(r.reports[2], 1);
        EXPECT_EQ(r.reports[3], 100);       // the run goes on with its writes
        EXPECT_EQ(r.reports[4], 1);         // one line at the opening
        EXPECT_EQ(r.reports[5], 2);         // one on each write
        EXPECT_EQ(ReadBytes(path), bytes);  // the file is as it was
        auto after = SqlitePrefs::Open(path);
        EXPECT_EQ(after->GetInt("Gold"), 77);
        EXPECT_EQ(after->GetInt("SCENE_ID"), 9);
    }
}
