// The app's side of --autoplay: the bot's settings, the length of a headless run and its exit
// code. In the window the bot plays as an attract mode: the window stays open when it is done.
#include <cstdio>

#include "app/App.h"
#include "engine/log/Trace.h"
#include "game/bot/AutoplayBot.h"
#include "game/levels/SceneMgr.h"

namespace {
// Beyond its levels' time limits a run gets this long for start-up and the level changes.
constexpr double kSpareSeconds = 30;
}  // namespace

void App::SetUpAutoplay(const AppOptions& o, GameBoot::Options& boot) {
    if (!o.autoplay) return;
    boot.levels = o.levels;
    // Each line goes to standard output and, as a "report" event, to the run trace.
    boot.report = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (fw::Trace::Enabled()) fw::Trace::Emit("report", {{"text", line}});
    };
}

double App::AutoplaySeconds(const AppOptions& o, double seconds) {
    if (!o.autoplay || o.seconds) return seconds;
    const int levels = o.levels > 0 ? o.levels : SceneMgr::kLastScene;
    return levels * (AutoplayBot::kLevelLimit + 1) + kSpareSeconds;
}

bool App::AutoplayEnded() {
    return GameBoot::AutoplayExitCode().has_value();
}

void App::AutoplayResult(int& exitCode) {
    AutoplayBot* bot = AutoplayBot::Instance();
    if (!bot) return;
    if (!bot->exitCode()) bot->Stop("the run ended before the level did");
    exitCode = bot->exitCode().value_or(AutoplayBot::kExitFailed);
}
