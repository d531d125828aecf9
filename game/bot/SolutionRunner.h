#pragma once
// Performs one level's solution, a step at a time, on the character of the level being played.
//
// Walks are closed loops: every frame the runner reads where the character stands and pushes
// the stick toward the target from there, so a solution keeps working when a level, the
// character's speed or the physics change a little. A walk arrives within its `within` distance
// on the ground plane (height is ignored: ramps, stairs and falls take care of it). While the
// character has no control (a pick-up, a fall, a cut-scene) the runner holds the stick and
// waits; when control comes back it sends the direction again. A walk that gets no closer for
// kStuckSeconds of controlled walking fails, naming the step and where the character stood.
//
// The runner does not look at the level end or fail windows: the bot above it does.

#include <string>

#include "engine/math/Math.h"
#include "game/bot/Solution.h"

class BotFinger;
class Player2DView;
class PlayerView;
class SceneView;

class SolutionRunner {
  public:
    enum class Status {
        Running,  // a step is under way
        Done,     // every step has been performed
        Failed,   // a step could not be performed (failure() says why)
    };

    /// Seconds of controlled walking without getting closer after which a walk fails.
    static constexpr double kStuckSeconds = 8;
    /// A walk counts as getting closer once it has gained this much, world units.
    static constexpr float kProgress = 0.05f;

    /// Runs `solution` with `finger` (both must outlive the runner).
    SolutionRunner(const Solution& solution, BotFinger& finger);

    /// Starts again from the first step (after the level was restarted).
    void Restart();
    /// Advances the current step at game time `now` (seconds) on `player` in `level`.
    Status Update(double now, PlayerView& player, SceneView& level);
    /// Why the runner failed ("" while it has not).
    const std::string& failure() const { return failure_; }
    /// "step N (what it does)" of the current step, or "after the last step".
    std::string Where() const;

    /// The stick vector (screen axes) that turns the character toward the world direction
    /// `worldDir` (x and z used): the character faces the stick's angle plus its view yaw.
    static fw::Vector2 StickFor(const fw::Vector3& worldDir);
    /// Whether the character is in state `condition` in `level`: for the key and a crate, carried
    /// by the character or by the flat figure of the wall plane it is in; empty-handed, neither of
    /// them carrying anything.
    static bool Holds(BotCondition condition, const PlayerView& player, const SceneView& level);
    /// The flat figure of the wall plane the character is in (the one shown); null outside one.
    static Player2DView* ShownFigure(const SceneView& level);

  private:
    /// Moves to the next step; releases the stick unless that step is a walk.
    void Next();
    Status Fail(const std::string& why);
    /// The world point a walk, face or wall step aims at, with a named key or crate found where
    /// `player` can take it now (SolutionObject); `carried` set, and `out` left as it is, when the
    /// character carries that item. "" or why there is no target.
    static std::string Target(const SolutionStep& step, SceneView& level, const PlayerView& player,
                              fw::Vector3& out, bool& carried);
    /// One frame of a face step.
    Status Face(const SolutionStep& step, PlayerView& player, SceneView& level);
    /// One frame of a wall step: the flat figure steered along its surface.
    Status Wall(const SolutionStep& step, bool first, double now, PlayerView& player, SceneView& level);
    /// One frame of a walk; `first` on the frame the step begins.
    Status Walk(const SolutionStep& step, bool first, double now, PlayerView& player, SceneView& level);

    const Solution& solution_;
    BotFinger& finger_;
    size_t index_ = 0;            // the current step
    bool started_ = false;        // the current step has begun
    double stepStart_ = 0;        // game time the current step began, seconds
    float best_ = 0;              // Walk: the closest the character has come, world units
    double bestTime_ = 0;         // Walk: game time of the last gain, seconds
    bool hadControl_ = false;     // the character had control in the previous frame
    bool tapped_ = false;         // LayDown: the button has been tapped
    bool steerRefused_ = false;   // Walk: the last push of the stick could not be made
    bool figureSeen_ = false;     // Wall: the figure has been shown during this step
    bool figureControl_ = false;  // Wall: the figure had control in the previous frame
    int wallSide_ = 0;            // Wall: the stick's side last pushed (+1 right, -1 left)
    std::string failure_;
};
