/*
 * Applies the command line to the engine before boot, then copies the bot and ad choices into the
 * options GameBoot takes.
 */
#include "app/RunSetup.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/log/Trace.h"
#include "engine/prefs/Prefs.h"

GameBoot::Options RunSetup::Prepare(fw::Engine& engine, const AppOptions& o,
                                    std::unique_ptr<fw::Prefs> prefs) {
    engine.random().Seed(o.seed);
    engine.SetPrefs(std::move(prefs));
    // The presets go through engine.prefs(), so the store must be installed first. They replace
    // values already saved under the same keys.
    for (const auto& [k, v] : o.prefInts) engine.prefs()->SetInt(k, v);
    for (const auto& [k, v] : o.prefStrings) engine.prefs()->SetString(k, v);

    GameBoot::Options boot;
    boot.ads = o.ads;
    boot.autoplay = o.autoplay;
    if (o.autoplay) {
        boot.levels = o.levels;
        // Each line goes to standard output and, as a "report" event, to the run trace.
        boot.report = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            // Flushed per line so progress shows at once even when standard output is a pipe or a
            // file.
            std::fflush(stdout);
            if (fw::Trace::Enabled()) fw::Trace::Emit("report", {{"text", line}});
        };
    }
    return boot;
}
