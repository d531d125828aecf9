#pragma once
// Runs the game for the command line: sets up the engine, the settings store and the trace,
// boots the game, drives frames (fixed 1/60 s headless) with the input timeline, and shuts down
// cleanly (the store saved, the final state line written).

#include <functional>
#include <string>

#include "app/AppOptions.h"
#include "app/InputTimeline.h"
#include "game/boot/GameBoot.h"

namespace fw {
class Engine;
}

class App {
  public:
    /// Runs to the end of --seconds, a quit event or a closed window; returns the exit code
    /// (0 on success, 2 for unusable options or files).
    static int Run(const AppOptions& options, const std::string& executablePath);
    /// The content root: --content, else a content/ folder beside the executable or above it,
    /// else the source tree's. Empty when none exists.
    static std::string FindContentRoot(const std::string& option, const std::string& executablePath);
    /// Queues the timeline events due before `frameEnd` seconds; returns false once a quit is due.
    /// `next` is the index of the first event not yet applied.
    static bool FeedTimeline(fw::Engine& engine, std::vector<TimelineEvent>& events, size_t& next,
                             double frameEnd);

    // ---- --check-content (App_CheckContent.cpp)
    /// Checks the content at `content` and prints one line per broken contract, then a summary;
    /// returns 0 when nothing is broken, 1 otherwise.
    static int CheckContent(const std::string& content);
};
