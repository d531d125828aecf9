// The crash hook: a process that crashes in the middle of a run of saves leaves a store that
// opens cleanly with every save that returned, and its handler says so on stderr.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/frame/CrashCallBack.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "tests/engine/prefs/ChildRun.h"
#include "tests/engine/prefs/TempDir.h"

using fw::LogLevel;

namespace {

constexpr int kCaught[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// A real invalid access: a store into a page without access rights. (A store through null would
// be stopped by the undefined-behaviour sanitizer before it faults.)
void FaultForReal() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// Child: an engine with a file store and the crash hook on a scene object, saving step after step
// and reporting each step once its saves returned; then it crashes with `sig`.
ChildResult CrashingRun(const std::string& path, int sig, int steps, void (*before)() = nullptr) {
    return RunChild([&](ChildReporter& r) {
        // The dispositions of a plain process; a sanitizer's own handlers would end it by exit().
        for (int s : kCaught) signal(s, SIG_DFL);
        if (before) before();
        fw::Log::SetConsoleEnabled(false);
        fw::Engine engine;
        engine.SetPrefs(fw::SqlitePrefs::Open(path));
        engine.scene().CreateObject("Launch")->AddComponent<CrashCallBack>();
        for (int j = 0; j < steps; ++j) {
            LocalSave::SetInt(SaveKey::Gold, j);
            LocalSave::SetBool(SaveKey::UnLockItemId(j), true);
            r.Report(j);
        }
        if (sig == SIGSEGV)
            FaultForReal();
        else
            raise(sig);
    });
}

void PreviousHandler(int) {
    const char text[] = "previous handler ran\n";
    ssize_t ignored = write(STDERR_FILENO, text, sizeof text - 1);
    (void)ignored;
    _exit(42);
}

void InstallPreviousHandler() {
    signal(SIGSEGV, PreviousHandler);
}

}  // namespace

TEST(CrashCallBack, ACrashMidRunKeepsEverySaveThatReturnedAndTheHandlerSaysSo) {
    FW_SKIP_WITHOUT_FORK();
    struct Case {
        int sig;
        const char* line;
        int steps;
    };
    const Case cases[] = {{SIGSEGV, "CrashCallBack: fatal signal SIGSEGV (11)", 300},
                          {SIGABRT, "CrashCallBack: fatal signal SIGABRT (6)", 20},
                          {SIGBUS, "CrashCallBack: fatal signal SIGBUS (7)", 20},
                          {SIGFPE, "CrashCallBack: fatal signal SIGFPE (8)", 20},
                          {SIGILL, "CrashCallBack: fatal signal SIGILL (4)", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        std::string path = dir / "save.db";
        ChildResult r = CrashingRun(path, c.sig, c.steps);
        ASSERT_TRUE(WIFSIGNALED(r.status)) << "status " << r.status << ", stderr: " << r.stderrText;
        EXPECT_EQ(WTERMSIG(r.status), c.sig);  // re-raised: the process still dies of its signal
        EXPECT_NE(r.stderrText.find(c.line), std::string::npos) << r.stderrText;
        ASSERT_EQ(static_cast<int>(r.reports.size()), c.steps);

        fw::Engine engine;
        fw::LogCapture log;
        engine.SetPrefs(fw::SqlitePrefs::Open(path));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(LocalSave::GetInt(SaveKey::Gold, -1), c.steps - 1);
        for (int j = 0; j < c.steps; ++j)
            ASSERT_TRUE(LocalSave::GetBool(SaveKey::UnLockItemId(j), false)) << j;
        EXPECT_EQ(engine.prefs()->ToJson().size(), static_cast<size_t>(c.steps) + 1);
    }
}

TEST(CrashCallBack, TheHandlerPassesTheSignalOnToTheHandlerThatWasThereBefore) {
    FW_SKIP_WITHOUT_FORK();
    TempDir dir;
    ChildResult r = CrashingRun(dir / "save.db", SIGSEGV, 3, InstallPreviousHandler);
    ASSERT_TRUE(WIFEXITED(r.status)) << "status " << r.status;
    EXPECT_EQ(WEXITSTATUS(r.status), 42);
    size_t ours = r.stderrText.find("CrashCallBack: fatal signal SIGSEGV");
    size_t theirs = r.stderrText.find("previous handler ran");
    ASSERT_NE(ours, std::string::npos) << r.stderrText;
    ASSERT_NE(theirs, std::string::npos) << r.stderrText;
    EXPECT_LT(ours, theirs);
}

namespace {
void DummyHandler(int) {}
}  // namespace

TEST(CrashCallBack, HandlersLiveWithTheComponentsAndTheLastOneSavesAndRestores) {
    struct sigaction dummy {
    }, saved{}, now{};
    dummy.sa_handler = DummyHandler;
    sigemptyset(&dummy.sa_mask);
    ASSERT_EQ(sigaction(SIGFPE, &dummy, &saved), 0);

    TempDir dir;
    std::string path = dir / "save.db";
    {
        fw::Engine engine;
        engine.SetPrefs(fw::SqlitePrefs::Open(path));
        auto* a = engine.scene().CreateObject("a")->AddComponent<CrashCallBack>();
        auto* b = engine.scene().CreateObject("b")->AddComponent<CrashCallBack>();
        EXPECT_TRUE(CrashCallBack::HandlersInstalled());
        sigaction(SIGFPE, nullptr, &now);
        EXPECT_NE(now.sa_handler, DummyHandler);

        LocalSave::SetInt(SaveKey::Gold, 5);
        EXPECT_GT(std::filesystem::file_size(path + "-wal"), 0u);
        engine.scene().Destroy(a);  // the normal way out saves the store
        EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
        EXPECT_TRUE(CrashCallBack::HandlersInstalled());

        engine.scene().Destroy(b);
        EXPECT_FALSE(CrashCallBack::HandlersInstalled());
        sigaction(SIGFPE, nullptr, &now);
        EXPECT_EQ(now.sa_handler, DummyHandler);
    }
    sigaction(SIGFPE, &saved, nullptr);
}
