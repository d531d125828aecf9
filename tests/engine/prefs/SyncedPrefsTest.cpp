// The store on storage that is synced explicitly (the browser build's IndexedDB): when syncs start,
// what they cover, and what a failed one leaves behind.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/prefs/SyncedPrefs.h"

using namespace fw;

namespace {

// A storage whose syncs the test finishes by hand. A sync copies the store's contents as they
// stand when it starts (as IndexedDB's sync copies the files) and makes them "persisted" only if
// the test lets it succeed.
struct FakeStorage {
    struct Pending {
        nlohmann::json snapshot;
        SyncedPrefs::SyncDone done;
    };
    std::deque<Pending> pending;
    nlohmann::json persisted = nlohmann::json::object();
    SyncedPrefs* store = nullptr;

    SyncedPrefs::SyncFn Fn() {
        return [this](SyncedPrefs::SyncDone done) { pending.push_back({store->ToJson(), std::move(done)}); };
    }
    void Finish(bool ok, const std::string& error = "") {
        ASSERT_FALSE(pending.empty());
        Pending p = std::move(pending.front());
        pending.pop_front();
        if (ok) persisted = p.snapshot;
        p.done(ok, error);
    }
};

struct SyncedPrefsTest : ::testing::Test {
    FakeStorage storage;
    std::unique_ptr<SyncedPrefs> prefs;
    LogCapture log;
    SyncedPrefsTest() {
        prefs = std::make_unique<SyncedPrefs>(SqlitePrefs::InMemory(), storage.Fn());
        storage.store = prefs.get();
    }
};

}  // namespace

TEST_F(SyncedPrefsTest, AtMostOneSyncPerFrameAndNoneWithoutWrites) {
    prefs->Tick(0.0);
    EXPECT_EQ(prefs->syncsStarted(), 0);
    EXPECT_TRUE(prefs->synced());

    for (int i = 0; i < 50; ++i) prefs->SetInt("Gold", i);  // a count-up: many writes in one frame
    EXPECT_EQ(prefs->GetInt("Gold"), 49);                   // visible at once
    EXPECT_EQ(prefs->syncsStarted(), 0);                    // nothing synced from inside a write
    prefs->Tick(0.016);
    prefs->Tick(0.016);
    EXPECT_EQ(prefs->syncsStarted(), 1);
    storage.Finish(true);
    EXPECT_TRUE(prefs->synced());
    EXPECT_EQ(storage.persisted["Gold"], 49);
    prefs->Tick(0.033);
    EXPECT_EQ(prefs->syncsStarted(), 1);
}

TEST_F(SyncedPrefsTest, AWriteDuringASyncStaysUnsyncedUntilTheNextOne) {
    prefs->SetInt("SCENE_ID", 3);
    prefs->Tick(0.0);
    prefs->SetString("UseItemID", "2");  // after the sync started: not in its copy
    prefs->Tick(0.016);                  // still running: no second sync
    EXPECT_EQ(prefs->syncsStarted(), 1);
    storage.Finish(true);
    EXPECT_FALSE(prefs->synced());
    EXPECT_EQ(prefs->unsyncedWrites(), 1);
    EXPECT_FALSE(storage.persisted.contains("UseItemID"));

    prefs->Tick(0.033);
    storage.Finish(true);
    EXPECT_TRUE(prefs->synced());
    EXPECT_EQ(storage.persisted["UseItemID"], "2");
    EXPECT_EQ(storage.persisted["SCENE_ID"], 3);
}

TEST_F(SyncedPrefsTest, AFailedSyncIsAnErrorLineAndARetryWithAGrowingDelay) {
    prefs->SetInt("Gold", 120);
    prefs->Tick(10.0);
    storage.Finish(false, "QuotaExceededError");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "QuotaExceededError"));
    EXPECT_FALSE(prefs->synced());
    EXPECT_EQ(prefs->failuresInARow(), 1);

    // Delays of 0.5 s, then 1 s after the second failure in a row.
    prefs->Tick(10.4);
    EXPECT_EQ(prefs->syncsStarted(), 1);
    prefs->Tick(10.5);
    EXPECT_EQ(prefs->syncsStarted(), 2);
    storage.Finish(false, "again");
    prefs->Tick(11.4);
    EXPECT_EQ(prefs->syncsStarted(), 2);
    prefs->Tick(11.5);
    EXPECT_EQ(prefs->syncsStarted(), 3);
    storage.Finish(true);
    EXPECT_TRUE(prefs->synced());
    EXPECT_EQ(prefs->failuresInARow(), 0);
    EXPECT_EQ(storage.persisted["Gold"], 120);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(SyncedPrefsTest, FlushSyncsAtOnceAndAfterTheRunningSync) {
    prefs->Flush();
    EXPECT_EQ(prefs->syncsStarted(), 0);  // nothing to sync

    prefs->SetInt("Gold", 1);
    prefs->Tick(0.0);
    prefs->SetInt("Gold", 2);
    prefs->Flush();  // the page is hidden while the first sync runs
    EXPECT_EQ(prefs->syncsStarted(), 1);
    storage.Finish(true);
    EXPECT_EQ(prefs->syncsStarted(), 2);  // the flush follows at once, without waiting for a frame
    storage.Finish(true);
    EXPECT_EQ(storage.persisted["Gold"], 2);

    // A flush does not wait for the retry delay of a failure.
    prefs->SetInt("Gold", 3);
    prefs->Tick(1.0);
    storage.Finish(false, "busy");
    prefs->Flush();
    EXPECT_EQ(prefs->syncsStarted(), 4);
    storage.Finish(true);
    EXPECT_EQ(storage.persisted["Gold"], 3);
}

TEST(SyncedPrefs, SyncsThatEndInsideTheCallNeitherLoopNorCountTwice) {
    int calls = 0;
    bool succeed = false;
    SyncedPrefs prefs(SqlitePrefs::InMemory(), [&](SyncedPrefs::SyncDone done) {
        ++calls;
        done(succeed, "refused");
        done(true, "");  // a second report of the same sync is ignored
    });
    LogCapture log;
    prefs.SetInt("Gold", 5);
    prefs.Flush();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(prefs.synced());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    succeed = true;
    prefs.Save();  // a save is a change of the files too, and syncs at once
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(prefs.synced());
}

TEST(SyncedPrefs, ASyncThatEndsAfterTheStoreIsGoneIsHarmless) {
    SyncedPrefs::SyncDone late;
    {
        SyncedPrefs prefs(SqlitePrefs::InMemory(),
                          [&](SyncedPrefs::SyncDone done) { late = std::move(done); });
        prefs.SetInt("Gold", 5);
        prefs.Tick(0.0);
    }
    ASSERT_TRUE(late);
    late(true, "");
}
