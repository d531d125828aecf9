// The app's side of --autoplay: the bot's settings, the frame budget and the end of the run.
#include <cstdio>

#include "app/App.h"
#include "game/bot/AutoplayBot.h"
#include "game/levels/SceneMgr.h"

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// Beyond its levels' time limits a run gets this long for start-up and the level changes.
constexpr double kSpareSeconds = 30;
}  // namespace

void App::SetUpAutoplay(const AppOptions& o, GameBoot::Options& boot) {
    if (!o.autoplay) return;
    boot.levels = o.levels;
    boot.report = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
}

long App::AutoplayFrames(const AppOptions& o, long frames) {
    if (!o.autoplay || o.seconds) return frames;
    const int levels = o.levels > 0 ? o.levels : SceneMgr::kLastScene;
    return static_cast<long>((levels * (AutoplayBot::kLevelLimit + 1) + kSpareSeconds) / kFrameSeconds);
}

bool App::AutoplayEnded(int& exitCode) {
    std::optional<int> code = GameBoot::AutoplayExitCode();
    if (!code) return false;
    exitCode = *code;
    return true;
}

void App::AutoplayCutShort(int& exitCode) {
    AutoplayBot* bot = AutoplayBot::Instance();
    if (!bot || bot->exitCode()) return;
    bot->Stop("the run ended before the level did");
    exitCode = bot->exitCode().value_or(AutoplayBot::kExitFailed);
}
