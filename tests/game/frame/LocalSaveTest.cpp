/*
 * Checks the typed save functions against an engine's settings store: what is written under which
 * key, and what a read gives when the value is absent, of another type or malformed. LocalSave is
 * never handed an engine, so the fixture keeps a direct reference to the same store to plant raw
 * values and inspect results. The last two tests build their own engines, one without a store and
 * one on a file that is closed and opened again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "tests/engine/prefs/TempDir.h"

using fw::LogLevel;

namespace {

// A task counter type as its owner declares it, with the member names as text.
enum class TaskType { SignInDay, GradeNum, BestScore, GameTimes, ReliveTimes };
// This text is what the object key test expects to find as the key in the store, so
// TaskType::BestScore must land under "BestScore".
const char* ToString(TaskType t) {
    switch (t) {
        case TaskType::SignInDay:
            return SaveKey::SignInDay;
        case TaskType::GradeNum:
            return SaveKey::GradeNum;
        case TaskType::BestScore:
            return SaveKey::BestScore;
        case TaskType::GameTimes:
            return SaveKey::GameTimes;
        case TaskType::ReliveTimes:
            return SaveKey::ReliveTimes;
    }
    return "";
}

class LocalSaveTest : public ::testing::Test {
  protected:
    // Sets the store before handing out the reference, so that the store member can be initialised
    // in one expression. The reference is good only while the engine keeps this store.
    static fw::Prefs& WithStore(fw::Engine& e) {
        e.SetPrefs(fw::SqlitePrefs::InMemory());
        return *e.prefs();
    }
    fw::Engine engine;
    // Must stay declared after the engine, since its initialiser uses it.
    fw::Prefs& store = WithStore(engine);  // the engine's store, seen directly
};

}  // namespace

// A stored int decides the result by itself: 1 is true, and 2 or -1 is false even when the default
// is true. The default counts only when the key is absent or holds another type, which is why
// float 1 with default true reads as true.
TEST_F(LocalSaveTest, BooleansAreOneAndZeroAndOnlyOneReadsAsTrue) {
    struct Case {
        const char* what;
        void (*store)(fw::Prefs&);  // what is under "k" before the read (null: absent)
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        {"absent, default true", nullptr, true, true},
        {"absent, default false", nullptr, false, false},
        {"SetBool false, default true", [](fw::Prefs&) { LocalSave::SetBool("k", false); }, true, false},
        {"SetBool true", [](fw::Prefs&) { LocalSave::SetBool("k", true); }, false, true},
        {"int 2, default true", [](fw::Prefs& p) { p.SetInt("k", 2); }, true, false},
        {"int -1, default true", [](fw::Prefs& p) { p.SetInt("k", -1); }, true, false},
        {"int 1", [](fw::Prefs& p) { p.SetInt("k", 1); }, false, true},
        // Another type than int is no int at all: the caller's default.
        {"string \"1\", default false", [](fw::Prefs& p) { p.SetString("k", "1"); }, false, false},
        {"float 1, default true", [](fw::Prefs& p) { p.SetFloat("k", 1.0f); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the key "k", so a value left by the previous case would spoil the absent
        // ones.
        store.DeleteAll();
        if (c.store) c.store(store);
        EXPECT_EQ(LocalSave::GetBool("k", c.defaultValue), c.expected);
    }
    LocalSave::SetBool("t", true);
    LocalSave::SetBool("f", false);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("t", -1), 1);
    EXPECT_EQ(store.GetInt("f", -1), 0);
}

TEST_F(LocalSaveTest, TypedValuesAndTypeMismatchesGiveTheCallersDefault) {
    LocalSave::SetInt(SaveKey::Gold, 70);
    LocalSave::SetFloat("speed", 2.5f);
    LocalSave::SetString(SaveKey::LastSignedTime, "2024-01-31");
    EXPECT_EQ(LocalSave::GetInt(SaveKey::Gold, 0), 70);
    EXPECT_EQ(LocalSave::GetFloat("speed", 0), 2.5f);
    EXPECT_EQ(LocalSave::GetString(SaveKey::LastSignedTime, ""), "2024-01-31");

    // Each default differs from the stored value, so a conversion would show: Gold holds the int
    // 70, and reading it as a float must give -1.5, not 70.
    EXPECT_EQ(LocalSave::GetFloat(SaveKey::Gold, -1.5f), -1.5f);
    EXPECT_EQ(LocalSave::GetString(SaveKey::Gold, "none"), "none");
    EXPECT_EQ(LocalSave::GetInt("speed", 9), 9);
    EXPECT_EQ(LocalSave::GetInt(SaveKey::LastSignedTime, 9), 9);
    // Nothing has written this key, so the 1 comes from SaveDefault::SCENE_ID.
    EXPECT_EQ(LocalSave::GetInt(SaveKey::SCENE_ID, SaveDefault::SCENE_ID), 1);

    EXPECT_TRUE(LocalSave::HasKey(SaveKey::Gold));
    EXPECT_FALSE(LocalSave::HasKey(SaveKey::UnLockItemId(3)));
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey(SaveKey::Gold));
    EXPECT_EQ(LocalSave::GetInt(SaveKey::Gold, 0), 0);
}

TEST_F(LocalSaveTest, ObjectKeysUseTheirTextForm) {
    LocalSave::SetInt(TaskType::BestScore, 7);
    EXPECT_EQ(store.GetInt("BestScore", -1), 7);
    EXPECT_EQ(LocalSave::GetInt(TaskType::BestScore, 0), 7);
    EXPECT_EQ(LocalSave::GetInt(TaskType::GameTimes, 3), 3);
    // The read above returned its default of 3 without creating the key.
    EXPECT_FALSE(store.HasKey("GameTimes"));

    LocalSave::SetInt(12, 4);  // an integer object: its decimal digits
    EXPECT_EQ(store.GetInt("12", -1), 4);

    // Strings of every kind still go to the string overloads.
    std::string key = "Grade";
    LocalSave::SetInt(key, 2);
    LocalSave::SetInt(std::string_view("UseItemID"), 5);
    EXPECT_EQ(LocalSave::GetInt("Grade", 0), 2);
    EXPECT_EQ(store.GetInt("UseItemID", 0), 5);
}

TEST_F(LocalSaveTest, ListsAreStoredAsTheirJsonForm) {
    EXPECT_TRUE(LocalSave::GetList<int>("absent").empty());
    store.SetString("empty", "");
    EXPECT_TRUE(LocalSave::GetList<int>("empty").empty());

    LocalSave::SetList<int>("ints", {1, 2});
    // The list sits in an object under "target", not as a bare array; changing this form would
    // make lists already saved unreadable.
    EXPECT_EQ(store.GetString("ints"), "{\"target\":[1,2]}");
    EXPECT_EQ(LocalSave::GetList<int>("ints"), (std::vector<int>{1, 2}));

    // The quotes must be escaped on the way in and restored on the way out, and an empty element
    // must not be dropped.
    LocalSave::SetList<std::string>("names", {"a \"b\"", ""});
    EXPECT_EQ(LocalSave::GetList<std::string>("names"), (std::vector<std::string>{"a \"b\"", ""}));

    fw::LogCapture log;
    store.SetInt("number", 3);  // not a string: no list there, and no complaint
    EXPECT_TRUE(LocalSave::GetList<int>("number").empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Cut off inside the array, so it is a string but not valid JSON. Unlike the int above, this
    // is reported, with the key in the message.
    store.SetString("broken", "{\"target\":[1,");
    EXPECT_TRUE(LocalSave::GetList<int>("broken").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "list \"broken\""));
    // The bad value stays where it is: nothing is lost.
    EXPECT_EQ(store.GetString("broken"), "{\"target\":[1,");
}

// Without a store, reads give the caller's default and writes are dropped, each with an error
// line.
TEST(LocalSaveNoStore, EveryOperationReportsAndGivesDefaults) {
    fw::Engine engine;  // no settings store set
    fw::LogCapture log;
    EXPECT_EQ(LocalSave::GetInt(SaveKey::Gold, 5), 5);
    LocalSave::SetInt(SaveKey::Gold, 9);
    // Still 5 and not 9: the write before it was not kept anywhere.
    EXPECT_EQ(LocalSave::GetInt(SaveKey::Gold, 5), 5);
    EXPECT_TRUE(LocalSave::GetBool(SaveKey::OpenMusic, true));
    EXPECT_EQ(LocalSave::GetString("s", "d"), "d");
    EXPECT_EQ(LocalSave::GetFloat("f", 1.5f), 1.5f);
    EXPECT_FALSE(LocalSave::HasKey(SaveKey::Gold));
    EXPECT_TRUE(LocalSave::GetList<int>("l").empty());
    LocalSave::SaveAll();
    LocalSave::DeleteAll();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LocalSave.SetInt(\"Gold\"): no settings store is set"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LocalSave.SaveAll(): no settings store is set"));
    // One line for each of the ten calls above, so GetBool and GetList must not report twice
    // through a nested read.
    EXPECT_EQ(log.Count(LogLevel::Error), 10);
}

// SQLite in write-ahead mode first appends commits to the "-wal" file beside the database and
// moves them into the main file at a checkpoint. The log having content before SaveAll and none
// after it shows that the call did the move.
TEST(LocalSaveFile, SaveAllLeavesEveryWriteInTheMainFile) {
    TempDir dir;
    std::string path = dir / "save.db";
    {
        // The inner scope ends this engine before the file is opened again, so the values below
        // are read from disk through a new store.
        fw::Engine engine;
        engine.SetPrefs(fw::SqlitePrefs::Open(path));
        LocalSave::SetInt(SaveKey::Gold, 120);
        LocalSave::SetBool(SaveKey::UnLockItemId(2), true);
        EXPECT_GT(std::filesystem::file_size(path + "-wal"), 0u);
        LocalSave::SaveAll();
        EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    }
    fw::Engine engine;
    engine.SetPrefs(fw::SqlitePrefs::Open(path));
    EXPECT_EQ(LocalSave::GetInt(SaveKey::Gold, 0), 120);
    // The key is spelled out here to pin the text that SaveKey::UnLockItemId(2) produces, since
    // existing saves depend on it.
    EXPECT_TRUE(LocalSave::GetBool("UnLockItemId2", false));
}
