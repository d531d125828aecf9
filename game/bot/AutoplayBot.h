#pragma once
// The autoplay bot (`flatwalk --autoplay [--levels N]`): plays level after level from the saved
// one on, each with its solution (content/solutions/Scene_NN.json), through the same touches a
// person would make (BotFinger), and reports one line per level.
//
// Per level: the solution's steps run until the level complete window opens (however far the
// steps got: walking into the open exit door ends a level by itself); the bot then declines a
// skin offer if one is shown and taps the plain reward button; the level counts as completed
// when the game has moved on to the next level number. The report line then gives the level
// number, the level file and the game time from the level's start to that moment. If the level
// failed window opens (the character was caught or drowned), the bot taps its restart button and
// runs the solution again from the first step, on the same clock.
//
// The run ends (exitCode() set) when `levels` levels were completed (0), or when a level was not
// completed within kLevelLimit seconds of game time, its solution is missing or invalid, or a
// step failed (1, with a line naming the level and the reason). With `levels` 0 the bot plays
// every level from the saved one that has a solution: it stops, successfully, at the first level
// without one or after the last authored level file.
//
// The bot is a component on its own scene object, made by GameBoot with --autoplay. It acts in
// its Update; the UI sees its touches in the next frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/bot/BotFinger.h"
#include "game/bot/Solution.h"
#include "game/bot/SolutionRunner.h"

class AutoplayBot : public fw::Component {
  public:
    /// Game time a level may take before the bot gives up on it, seconds.
    static constexpr double kLevelLimit = 180;
    /// Exit code of a run in which a level was not completed.
    static constexpr int kExitFailed = 1;

    struct Settings {
        int levels = 0;  // levels to complete; 0: every level from the saved one with a solution
        /// Receives each progress and result line; null: the lines go to the log.
        std::function<void(const std::string&)> report;
    };

    /// The bot of the running game; null without --autoplay or once it is destroyed.
    static AutoplayBot* Instance() { return instance_.Get(); }

    /// Sets what to play and where lines go (before the first frame).
    void Configure(Settings settings);
    /// The run's exit code once it has ended (0 success, kExitFailed); empty while it plays.
    std::optional<int> exitCode() const { return exitCode_; }
    /// Ends a run still under way as a failure of the level being played, for `why`.
    void Stop(const std::string& why);
    /// Levels completed so far.
    int completed() const { return completed_; }

    void Awake() override;
    void Update() override;

  private:
    /// Starts on the level now being played: its number, file, clock and solution.
    void BeginLevel(double now);
    /// The level just left was completed at `now`: reports it and decides whether to go on.
    void LevelCompleted(double now);
    /// Ends the run with `code`; `line`, if any, is reported first.
    void End(int code, const std::string& line);
    /// Ends the run with a failure of the current level.
    void FailLevel(const std::string& why);
    void Report(const std::string& line);
    /// "level N (Scene_NN)".
    std::string LevelLabel() const;

    static inline fw::Handle<AutoplayBot> instance_;

    Settings settings_;
    BotFinger finger_;
    std::optional<Solution> solution_;        // of the current level; empty if it has none
    std::unique_ptr<SolutionRunner> runner_;  // runs solution_
    bool inLevel_ = false;                    // a level has been begun
    int levelNumber_ = 0;                     // its level number (CURSCENE_ID)
    int levelFile_ = 0;                       // its level file number (SCENE_ID)
    std::string levelName_;                   // its file, "Scene_NN"
    double levelStart_ = 0;                   // game time it began, seconds
    double runStart_ = 0;                     // game time the first level began, seconds
    int attempts_ = 0;                        // runs of the solution on this level
    int completed_ = 0;                       // levels completed
    std::optional<int> exitCode_;
};
