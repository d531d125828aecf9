// A process that dies in the middle of a run of writes, by SIGKILL from outside or by a crash of
// its own, leaves a file that opens cleanly and holds every write that had returned.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/engine/prefs/ChildRun.h"
#include "tests/engine/prefs/IntegrityCheck.h"
#include "tests/engine/prefs/TempDir.h"

using namespace fw;

namespace {

constexpr int kMaxSteps = 200000;  // the parent always stops the child long before

// Step j of the run: writes of every type and deletes over a ring of 50 keys, so the file ends
// up with overwritten, retyped and deleted rows.
void ApplyStep(Prefs& p, int j) {
    std::string key = "k" + std::to_string(j % 50);
    switch (j % 4) {
        case 0:
            p.SetInt(key, j);
            break;
        case 1:
            p.SetFloat(key, static_cast<float>(j) + 0.5f);
            break;
        case 2:
            p.SetString(key, "v" + std::to_string(j));
            break;
        default:
            p.DeleteKey(key);
            break;
    }
}

nlohmann::json StateAfter(int steps) {
    auto p = SqlitePrefs::InMemory();
    for (int j = 0; j < steps; ++j) ApplyStep(*p, j);
    return p->ToJson();
}

// The child's run: open the store, then step after step, reporting each one once it returned.
// With crashAfter >= 0 the child crashes with SIGSEGV right after reporting that many steps.
ChildResult RunWriter(const std::string& path, int killAfter, int crashAfter) {
    return RunChild(
        [&](ChildReporter& r) {
            auto p = SqlitePrefs::Open(path);
            for (int j = 0; j < kMaxSteps; ++j) {
                if (j == crashAfter) {
                    std::signal(SIGSEGV, SIG_DFL);  // no sanitizer report: die as a plain crash does
                    std::raise(SIGSEGV);
                }
                ApplyStep(*p, j);
                r.Report(j);
            }
        },
        killAfter);
}

// Every step reported by the child is in the file; at most the one step that returned after its
// last report may also be there. The file passes SQLite's full check and opens without errors.
void ExpectEveryReturnedWrite(const std::string& path, const ChildResult& r, bool oneMayBeUnreported) {
    int steps = static_cast<int>(r.reports.size());
    for (int j = 0; j < steps; ++j) ASSERT_EQ(r.reports[j], j);
    EXPECT_EQ(IntegrityCheck(path), "ok");
    LogCapture log;
    auto p = SqlitePrefs::Open(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_TRUE(p->isPersistent());
    nlohmann::json got = p->ToJson();
    if (oneMayBeUnreported && got != StateAfter(steps))
        EXPECT_EQ(got, StateAfter(steps + 1)) << "after " << steps << " reported steps";
    else
        EXPECT_EQ(got, StateAfter(steps)) << "after " << steps << " reported steps";
}

}  // namespace

TEST(SqlitePrefsCrash, KillNineMidRunLosesNoReturnedWrite) {
    FW_SKIP_WITHOUT_FORK();
    // Several kill points: right after opening, early, and deep into a run that has written
    // thousands of log frames.
    for (int killAfter : {1, 97, 1000, 3001}) {
        SCOPED_TRACE("kill after " + std::to_string(killAfter));
        TempDir dir;
        std::string path = dir / "save.db";
        ChildResult r = RunWriter(path, killAfter, -1);
        ASSERT_TRUE(WIFSIGNALED(r.status));
        EXPECT_EQ(WTERMSIG(r.status), SIGKILL);
        EXPECT_GE(static_cast<int>(r.reports.size()), killAfter);
        ExpectEveryReturnedWrite(path, r, true);
    }
}

TEST(SqlitePrefsCrash, ASegfaultMidRunLosesNoReturnedWrite) {
    FW_SKIP_WITHOUT_FORK();
    TempDir dir;
    std::string path = dir / "save.db";
    ChildResult r = RunWriter(path, -1, 777);
    ASSERT_TRUE(WIFSIGNALED(r.status)) << "status " << r.status << ": " << r.stderrText;
    EXPECT_EQ(WTERMSIG(r.status), SIGSEGV);
    EXPECT_EQ(r.reports.size(), 777u);
    ExpectEveryReturnedWrite(path, r, false);
}
