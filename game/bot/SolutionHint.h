#pragma once
// The hint a stuck player can ask for: the next target of the level's solution (the same file the
// autoplay bot plays, content/solutions/Scene_NN.json) from where the character stands, shown in
// the level for a few seconds as a guide mark, with the item to take there pulsing.
//
// Which target is next: the solution's walks form a route. Progress along it is read from the
// level and the character, not from a bot's memory: every "until key" step is passed once the
// level key has been taken (one after the route put the key down: once the key no longer lies in
// the level), every n-th "until crate" step once n level crates have been taken, and a "laydown"
// step once the item taken before it is gone and the hands are empty. A walk to a named key or
// crate ends where the player can take it now, where the character put it down once it has been
// carried off (SolutionObject), and is passed while the item is in hand. From the
// last passed step on, the route leg nearest to the character (on the ground plane) is the one it
// is on, the earliest of those within kSameLeg of the nearest where the route comes by one place
// twice; the leg's end is the target, or the next leg's end when the character already stands at
// it.
// The key or crate that the walks up to the next "until key" or "until crate" step take on the
// way is the item to take: the level's, or one the character put down.
// So a player who wandered off is led back to the route, and one who has done a part of the
// level by another way is not sent back over it.

#include <optional>
#include <string>

#include "engine/math/Math.h"

class PlayerView;
class Solution;
class SceneView;

namespace fw {
class Transform;
}

class SolutionHint {
  public:
    /// Seconds the mark stays in the level.
    static constexpr float kShowSeconds = 4;
    /// A target nearer than this to the character (ground plane, world units) counts as reached.
    static constexpr float kReached = 1.0f;
    /// Legs this much farther from the character than the nearest still count as the one it is
    /// on, so the earlier visit of a place wins (world units).
    static constexpr float kSameLeg = 0.75f;

    struct Target {
        fw::Vector3 point;              // where to go, world units
        int step = 0;                   // the solution step (1-based) whose walk ends there
        fw::Transform* take = nullptr;  // the item to take there (key or crate); null for none
    };

    /// The next target of `solution` in `level` for a character standing at `at` (world) with
    /// empty hands or not; the key and crates that `player` (may be null) carries or has put down
    /// count where they are now (SolutionObject). Empty when the solution has no walk or the level
    /// has no item root.
    static std::optional<Target> Next(const Solution& solution, SceneView& level, const fw::Vector3& at,
                                      bool handsEmpty, const PlayerView* player);
    /// Loads the solution of the level being played and shows its next target for the character:
    /// a guide mark at the point for kShowSeconds, the item to take pulsing. False, with an error
    /// line, when there is no level, character or valid solution.
    static bool ShowForCurrentLevel();
};
