#include "game/bot/AutoplayBot.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/levels/SceneMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/util/ToolMgr.h"

namespace {

// The level complete window: the skin offer's decline and the plain reward; the level failed
// window's restart.
constexpr const char* kEndWindow = "EndWindow";
constexpr const char* kDeclineSkin = "EndWindow/Root/SkinUnlock/btnCollect";
constexpr const char* kPlainReward = "EndWindow/Root/Reward/btnCollect";
constexpr const char* kFailWindow = "EndFailWindow";
constexpr const char* kFailRestart = "EndFailWindow/Root/Reward/btnAD";
constexpr const char* kGiftWindow = "GiftWindow";
constexpr const char* kGiftFree = "GiftWindow/Root/bg/btnGet";
constexpr const char* kGiftVideo = "GiftWindow/Root/bg/btnADSkip";
// The rating prompt (once, on reaching level number 4): declined, so the bot rates nothing.
constexpr const char* kRateWindow = "RateWindow";
constexpr const char* kRateNo = "RateWindow/Root/BG/btnNo";

}  // namespace

void AutoplayBot::Configure(Settings settings) {
    settings_ = std::move(settings);
}

void AutoplayBot::Awake() {
    instance_ = fw::Handle<AutoplayBot>(this);
}

std::string AutoplayBot::LevelLabel() const {
    return fmt::format("level {} ({})", levelNumber_, levelName_);
}

void AutoplayBot::Report(const std::string& line) {
    if (settings_.report)
        settings_.report(line);
    else
        fw::Log::Info(line);
}

void AutoplayBot::End(int code, const std::string& line) {
    if (!line.empty()) Report(line);
    finger_.Release();
    exitCode_ = code;
    if (fw::Trace::Enabled())
        fw::Trace::Emit("autoplay", {{"result", code == 0 ? "done" : "failed"}, {"completed", completed_}});
}

void AutoplayBot::FailLevel(const std::string& why) {
    if (fw::Trace::Enabled())
        fw::Trace::Emit("autoplay", {{"level", levelNumber_}, {"file", levelName_}, {"failed", why}});
    End(kExitFailed, fmt::format("autoplay: {} not completed: {}", LevelLabel(), why));
}

void AutoplayBot::Stop(const std::string& why) {
    if (exitCode_) return;
    if (inLevel_)
        FailLevel(why);
    else
        End(kExitFailed, "autoplay: no level was played: " + why);
}

void AutoplayBot::BeginLevel(double now) {
    SceneMgr& scenes = SceneMgr::Instance();
    inLevel_ = true;
    levelNumber_ = scenes.CurScene();
    // The file the level manager actually built: a saved SCENE_ID beyond the last file builds
    // the wrap's file, and that is the level whose solution must be played.
    levelFile_ = scenes.BuiltScene() > 0 ? scenes.BuiltScene() : scenes.Scene();
    levelName_ = "Scene_" + ToolMgr::DisposeInt(levelFile_);
    levelStart_ = now;
    attempts_ = 1;
    runner_.reset();
    std::string error;
    solution_ = Solution::Load(levelName_, error);
    if (!solution_) {
        fw::Log::Error("autoplay: " + error);
        // Without a level count the run simply ends where the solutions end.
        if (settings_.levels == 0 && completed_ > 0 && !Solution::Exists(levelName_))
            End(0,
                fmt::format("autoplay: {} levels completed; {} has no solution", completed_, LevelLabel()));
        else
            FailLevel(error);
        return;
    }
    runner_ = std::make_unique<SolutionRunner>(*solution_, finger_);
}

void AutoplayBot::LevelCompleted(double now) {
    const double seconds = now - levelStart_;
    ++completed_;
    if (fw::Trace::Enabled())
        fw::Trace::Emit(
            "autoplay",
            {{"level", levelNumber_}, {"file", levelName_}, {"seconds", seconds}, {"attempts", attempts_}});
    Report(fmt::format("autoplay: {} completed in {:.2f} s{}", LevelLabel(), seconds,
                       attempts_ > 1 ? fmt::format(" ({} attempts)", attempts_) : std::string()));
    finger_.Release();
    const bool lastFile = levelFile_ >= SceneMgr::kLastScene;
    if ((settings_.levels > 0 && completed_ >= settings_.levels) || (settings_.levels == 0 && lastFile))
        End(0, fmt::format("autoplay: {} level{} completed in {:.2f} s", completed_,
                           completed_ == 1 ? "" : "s", now - runStart_));
}

void AutoplayBot::Update() {
    if (exitCode_) return;
    if (!SceneMgr::HasInstance() || !PlayerMgr::HasInstance()) return;  // before start-up
    const double now = fw::Engine::Current().time().time();
    finger_.Update();
    if (!inLevel_) {
        runStart_ = now;
        BeginLevel(now);
    } else if (SceneMgr::Instance().CurScene() != levelNumber_) {
        LevelCompleted(now);
        if (exitCode_) return;
        BeginLevel(now);
    }
    if (exitCode_) return;
    SceneView* level = SceneMgr::Instance().curSceneView.get();
    PlayerView* player = PlayerMgr::Instance().player.get();
    if (!level || !player) {
        FailLevel(level ? "there is no character" : "the level could not be built");
        return;
    }
    if (now - levelStart_ > kLevelLimit) {
        const std::string where = BotFinger::WindowOpen(kEndWindow)    ? "its reward could not be collected"
                                  : BotFinger::WindowOpen(kFailWindow) ? "the level failed window stayed open"
                                                                       : runner_->Where();
        FailLevel(fmt::format("not completed within {:g} s of game time ({}, attempt {})", kLevelLimit, where,
                              attempts_));
        return;
    }

    if (BotFinger::WindowOpen(kFailWindow)) {
        if (finger_.Tap(kFailRestart)) {
            ++attempts_;
            runner_->Restart();
        }
        return;
    }
    if (BotFinger::WindowOpen(kRateWindow)) {
        finger_.Tap(kRateNo);
        return;
    }
    if (BotFinger::WindowOpen(kEndWindow)) {
        // The skin offer comes first when there is one; its decline and the reward button each
        // become tappable only once their panel has grown in.
        if (!finger_.Tap(kDeclineSkin)) finger_.Tap(kPlainReward);
        return;
    }
    if (BotFinger::WindowOpen(kGiftWindow)) {
        // The offer shows one take button: the free one, or the video one, tapped once a video
        // has loaded (a tap before would only bring the "not ready" tip).
        if (!finger_.Tap(kGiftFree) && fw::AdNetwork::Current().IsRewardedReady()) finger_.Tap(kGiftVideo);
        return;
    }
    if (runner_->Update(now, *player, *level) == SolutionRunner::Status::Failed)
        FailLevel(fmt::format("{} (attempt {})", runner_->failure(), attempts_));
}
