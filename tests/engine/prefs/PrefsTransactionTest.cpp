// The writes of one step go to the store as one transaction: a process killed before any of its
// store writes leaves a file that opens, passes SQLite's full check and holds the state from
// before a step or after it, never a part of one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/prefs/SyncedPrefs.h"
#include "tests/engine/prefs/ChildRun.h"
#include "tests/engine/prefs/IntegrityCheck.h"
#include "tests/engine/prefs/TempDir.h"
#ifndef __EMSCRIPTEN__
#include "tests/engine/prefs/KillAtWriteVfs.h"
#endif

using namespace fw;

namespace {

#ifndef __EMSCRIPTEN__  // the kill test forks; the browser build has no fork()
constexpr int kSteps = 12;

// Step j as the game makes it: a level's reward and both level counters in one transaction
// (the file number wrapping as the level manager wraps it, so one step writes it twice), then a
// single write on its own.
void ApplyStep(Prefs& p, int j) {
    {
        PrefsTransaction tx(&p);
        p.SetInt("Gold", p.GetInt("Gold") + 70 + j);
        p.SetInt("SCENE_ID", p.GetInt("SCENE_ID", 1) + 1);
        p.SetInt("CURSCENE_ID", p.GetInt("CURSCENE_ID", 1) + 1);
        if (p.GetInt("SCENE_ID") > 5) p.SetInt("SCENE_ID", 4);
    }
    p.SetString("LastStep", "step " + std::to_string(j));
}

// The state after `steps` whole steps, and after `steps` steps plus the transaction of the next.
nlohmann::json StateAfter(int steps, bool plusTransaction) {
    auto p = SqlitePrefs::InMemory();
    for (int j = 0; j < steps; ++j) ApplyStep(*p, j);
    if (plusTransaction) {
        auto q = SqlitePrefs::InMemory();
        for (int j = 0; j <= steps; ++j) ApplyStep(*q, j);
        q->SetString("LastStep", p->GetString("LastStep"));
        if (steps == 0) q->DeleteKey("LastStep");
        return q->ToJson();
    }
    return p->ToJson();
}
#endif

}  // namespace

#ifndef __EMSCRIPTEN__
TEST(PrefsTransaction, AKillBeforeAnyStoreWriteLeavesAWholeStepNeverAPart) {
    // One run per write: run n dies just before its n-th write to the database or its log; the
    // last run writes everything and exits. Every file left behind must open cleanly and hold
    // the state after some number of whole steps (or that plus the next step's transaction,
    // when the kill came before the single write that follows it).
    int kills = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed before write " + std::to_string(n));
        TempDir dir;
        const std::string path = dir / "save.db";
        ChildResult r = RunChild([&](ChildReporter& rep) {
            killvfs::Install(n);
            auto p = SqlitePrefs::Open(path);
            for (int j = 0; j < kSteps; ++j) {
                ApplyStep(*p, j);
                rep.Report(j);
            }
        });
        const bool killed = WIFSIGNALED(r.status);
        if (killed) {
            ASSERT_EQ(WTERMSIG(r.status), SIGKILL) << r.stderrText;
            ++kills;
        } else {
            ASSERT_EQ(WEXITSTATUS(r.status), 0) << r.stderrText;
        }
        const int done = static_cast<int>(r.reports.size());

        ASSERT_EQ(IntegrityCheck(path), "ok");
        LogCapture log;
        auto p = SqlitePrefs::Open(path);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        ASSERT_TRUE(p->isPersistent());
        const nlohmann::json got = p->ToJson();
        // Every returned step is on the disk; at most the step running at the kill also is, whole.
        if (got != StateAfter(done, false) && got != StateAfter(done, true))
            ADD_FAILURE() << "after " << done << " reported steps the store holds " << got.dump();
        if (!killed) {
            EXPECT_EQ(done, kSteps);
            EXPECT_EQ(got, StateAfter(kSteps, false));
            break;
        }
        ASSERT_LT(n, 10000) << "the run never finished";
    }
    // Each step commits twice (its transaction and the single write), each commit writes frames.
    EXPECT_GT(kills, 2 * kSteps);
}
#endif

TEST(PrefsTransaction, NestedTransactionsCommitOnceAndReadsSeeWritesAtOnce) {
    TempDir dir;
    const std::string path = dir / "save.db";
    {
        auto p = SqlitePrefs::Open(path);
        PrefsTransaction outer(p.get());
        p->SetInt("Gold", 5);
        EXPECT_EQ(p->GetInt("Gold"), 5);
        {
            PrefsTransaction inner(p.get());
            p->SetInt("SCENE_ID", 2);
        }
        p->Save();  // inside a transaction: runs after the commit
        // Another connection sees nothing of the open transaction, not even the inner one's write.
        auto other = SqlitePrefs::Open(path);
        EXPECT_FALSE(other->HasKey("Gold"));
        EXPECT_FALSE(other->HasKey("SCENE_ID"));
    }
    auto again = SqlitePrefs::Open(path);
    EXPECT_EQ(again->GetInt("Gold"), 5);
    EXPECT_EQ(again->GetInt("SCENE_ID"), 2);
    EXPECT_FALSE(std::filesystem::exists(path + "-wal") && std::filesystem::file_size(path + "-wal") > 0);

    LogCapture log;
    again->CommitTransaction();  // without a Begin: an error line, nothing else
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(PrefsTransaction, AStepThatCannotBeStoredLeavesNoneOfItOnTheDiskAndHoldsForTheRun) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's file system has no locks for a second connection to hold";
#endif
    TempDir dir;
    const std::string path = dir / "save.db";
    SqlitePrefs::Open(path)->SetInt("Gold", 1);
    // A second copy of the game holds the write lock for the whole step.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        auto p = SqlitePrefs::Open(path);
        {
            PrefsTransaction tx(p.get());
            p->SetInt("Gold", 100);
            p->SetInt("SCENE_ID", 2);
        }
        EXPECT_EQ(p->GetInt("Gold"), 100);  // the run goes on with the step made
        EXPECT_EQ(p->GetInt("SCENE_ID"), 2);
        EXPECT_EQ(log.Count(LogLevel::Error), 2);  // the lock, and the step kept for the run
        EXPECT_TRUE(log.Contains(LogLevel::Error, "2 write(s) of one step could not be stored"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto after = SqlitePrefs::Open(path);
    EXPECT_EQ(after->GetInt("Gold"), 1);
    EXPECT_FALSE(after->HasKey("SCENE_ID"));
}

TEST(PrefsTransaction, TheSyncedStoreStartsNoSyncInsideAStep) {
    int syncs = 0;
    nlohmann::json synced;
    SyncedPrefs* store = nullptr;
    SyncedPrefs prefs(SqlitePrefs::InMemory(), [&](SyncedPrefs::SyncDone done) {
        ++syncs;
        synced = store->ToJson();  // what the storage copy holds
        done(true, "");
    });
    store = &prefs;
    {
        PrefsTransaction tx(&prefs);
        prefs.SetInt("Gold", 100);
        prefs.Tick(10.0);
        prefs.Flush();
        prefs.Save();
        EXPECT_EQ(syncs, 0);
        prefs.SetInt("SCENE_ID", 2);
    }
    EXPECT_EQ(syncs, 1);  // the flush asked for inside the step, at its commit
    EXPECT_EQ(synced, (nlohmann::json{{"Gold", 100}, {"SCENE_ID", 2}}));
    EXPECT_TRUE(prefs.synced());
}
