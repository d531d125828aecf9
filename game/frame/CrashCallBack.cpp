#include "game/frame/CrashCallBack.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/log/Log.h"
#include "game/frame/LocalSave.h"

namespace {

struct Caught {
    int signal;
    const char* name;
};
constexpr Caught kCaught[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}};
constexpr int kCount = sizeof kCaught / sizeof kCaught[0];

// Everything the handler touches is prepared before it can run: plain static storage, no
// allocation, no locks.
struct sigaction g_previous[kCount];
char g_lines[kCount][160];
size_t g_lineLength[kCount];
int g_liveComponents = 0;

// A stack of its own for the handler, so that a stack overflow (a SIGSEGV with no stack left)
// still gets its line. Only installed when the thread has none yet (a sanitizer may bring one).
#ifndef __EMSCRIPTEN__
alignas(16) char g_altStack[64 * 1024];
bool g_ownAltStack = false;
#endif

void OnFatalSignal(int sig) {
    for (int i = 0; i < kCount; ++i) {
        if (kCaught[i].signal != sig) continue;
        // write(2) and sigaction(2) are async-signal-safe; a short write is not retried, as the
        // process is about to die anyway.
        ssize_t ignored = write(STDERR_FILENO, g_lines[i], g_lineLength[i]);
        (void)ignored;
        struct sigaction next = g_previous[i];
        if (next.sa_handler == SIG_IGN) next.sa_handler = SIG_DFL;  // a fatal signal cannot be ignored
        sigaction(sig, &next, nullptr);
        break;
    }
    // The signal is blocked while this handler runs; it is delivered to the previous disposition
    // as soon as the handler returns. (A hardware fault would also simply recur on return.)
    raise(sig);
}

void Install() {
    for (int i = 0; i < kCount; ++i) {
        int n =
            std::snprintf(g_lines[i], sizeof g_lines[i],
                          "[error] CrashCallBack: fatal signal %s (%d); every save write that returned is "
                          "already stored\n",
                          kCaught[i].name, kCaught[i].signal);
        g_lineLength[i] = n > 0 ? static_cast<size_t>(n) : 0;
        if (g_lineLength[i] >= sizeof g_lines[i]) g_lineLength[i] = sizeof g_lines[i] - 1;
    }
#ifndef __EMSCRIPTEN__  // WebAssembly has no signal stacks (a trap ends the module, no signal runs)
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t mine{};
        mine.ss_sp = g_altStack;
        mine.ss_size = sizeof g_altStack;
        g_ownAltStack = sigaltstack(&mine, nullptr) == 0;
    }
#endif
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (int i = 0; i < kCount; ++i) {
        if (sigaction(kCaught[i].signal, &action, &g_previous[i]) != 0) {
            fw::Log::Error(std::string("CrashCallBack: cannot catch ") + kCaught[i].name + ": " +
                           std::strerror(errno));
            g_previous[i] = {};
            g_previous[i].sa_handler = SIG_DFL;
        }
    }
}

void Uninstall() {
    for (int i = 0; i < kCount; ++i) sigaction(kCaught[i].signal, &g_previous[i], nullptr);
#ifndef __EMSCRIPTEN__
    if (g_ownAltStack) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        g_ownAltStack = false;
    }
#endif
}

}  // namespace

void CrashCallBack::Awake() {
    if (g_liveComponents++ == 0) Install();
}

void CrashCallBack::OnDestroy() {
    LocalSave::SaveAll();
    if (--g_liveComponents == 0) Uninstall();
}

bool CrashCallBack::HandlersInstalled() {
    return g_liveComponents > 0;
}

const char* CrashCallBack::CrashLine(int signal) {
    for (int i = 0; i < kCount; ++i)
        if (kCaught[i].signal == signal) return g_lines[i];
    return "";
}
