#pragma once
// The crash hook of the game. While a CrashCallBack component is alive, fatal signals (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL) are caught: the handler writes one line to stderr and
// re-raises the signal to the handler that was there before (by default: the process dies with
// that signal, leaving its core dump or crash report as usual).
//
// The handler does not save the store. Inside a fatal-signal handler neither SQLite nor the log
// may be entered (either may hold a lock or be half-way through a change when the signal
// arrives), and nothing needs saving: every store write is committed when it returns. So the
// handler only uses write(2) on text prepared when the hook is installed. LocalSave::SaveAll runs
// on the normal way out instead, when the component is destroyed.

#include "engine/scene/Component.h"

class CrashCallBack : public fw::Component {
  public:
    /// Installs the fatal-signal handlers (once per process, however many components).
    void Awake() override;
    /// Saves the store; the last live component also puts the previous handlers back.
    void OnDestroy() override;

    /// Whether the handlers are installed now.
    static bool HandlersInstalled();
    /// The line the handler writes for `signal` (tests); empty for a signal it does not catch.
    static const char* CrashLine(int signal);
};
