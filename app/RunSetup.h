#pragma once
// The set-up both entry points (app/App.cpp for the desktop, app/web/WebMain.cpp for the browser)
// run before the game starts: the random seed, the settings store with the command line's preset
// keys, and the game's boot options, so a run with the same options starts the same way on
// either.

#include <memory>

#include "app/AppOptions.h"
#include "game/boot/GameBoot.h"

namespace fw {
class Engine;
class Prefs;
}  // namespace fw

class RunSetup {
  public:
    /// Seeds `engine`'s random numbers with --seed, makes `prefs` its settings store, writes the
    /// --pref and --pref-str values into it, and returns the boot options (ads, autoplay with its
    /// level count and progress lines on standard output and in the trace).
    static GameBoot::Options Prepare(fw::Engine& engine, const AppOptions& options,
                                     std::unique_ptr<fw::Prefs> prefs);
};
