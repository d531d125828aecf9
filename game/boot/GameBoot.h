#pragma once
// The app's entry into the game: registers the game's component types with the engine, builds
// the start-up scene and tears the game down at exit. The app knows the game only through this.

#include <functional>
#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace fw {
class Engine;
}

class GameBoot {
  public:
    struct Options {
        std::string ads = "ready";  // ad provider behaviour: ready | never | instant
        bool autoplay = false;      // a bot plays from content/solutions/
        int levels = 0;             // autoplay: levels to complete (0: all that have solutions)
        std::function<void(const std::string&)> report;  // autoplay: progress lines (null: the log)
    };
    /// Registers every game component type (idempotent).
    static void RegisterComponents();
    /// Registers components and builds the start-up scene in `engine`.
    static void Start(fw::Engine& engine, const Options& options);
    /// Saves the store and releases the game's singletons (before the engine goes).
    static void Stop(fw::Engine& engine);
    /// With autoplay: the bot's exit code once its run has ended (0 when the asked levels were
    /// completed, 1 when one was not); empty while it plays, and always without autoplay.
    static std::optional<int> AutoplayExitCode();
    /// Game time (seconds) an autoplay run of `levels` levels (0: every level) may take: each
    /// level's whole time limit, and a margin for start-up and the level changes. The bot ends
    /// the run sooner when it is done.
    static double AutoplaySeconds(int levels);
    /// Ends an autoplay run and gives its exit code (0 when the asked levels were completed, 1
    /// when one was not); a bot still playing fails its level first, as the run was cut short.
    /// Empty without autoplay.
    static std::optional<int> FinishAutoplay();
    /// Screen point (pixels from the bottom left) of the centre of the UI object at `path` below
    /// the UI root; false when there is no such object.
    static bool ScreenPointOfUI(const std::string& path, fw::Vector2& out);

  private:
    /// Adds the autoplay bot (its own scene object) with the options' level count and report.
    static void StartAutoplay(fw::Engine& engine, const Options& options);
};
