#pragma once
// Where the object a solution step names ("Key", "Crate1", "Wall/Door1": a path of child names
// below the level's item root) is now, as the player could take it.
//
// A key or crate that has been carried off is hidden at the spot it was first placed on; what the
// player can take instead is what the character put down. So a name resolves, for the level key:
// to the level key while it is shown; to the character's own key while that lies in the level
// after a lay-down; to "carried" while the key hangs under the character. For a level crate: to
// the crate while it is shown; to "carried" while the character carries a crate; else to the laid
// crate nearest to the character. A put-down crate keeps no tie to the level crate it came from
// (crates are alike: any one presses any button), so the nearest is the one the character reaches
// first. An item in none of those places (in a flat figure's hands, on a button) resolves to its
// hidden level object, and any other object to itself.

#include <string>

class PlayerView;
class SceneView;

namespace fw {
class Transform;
}

class SolutionObject {
  public:
    struct Found {
        fw::Transform* at = nullptr;  // what to steer to; null when the path names nothing
        bool item = false;            // `at` is a key or crate lying in the level to be taken
        bool carried = false;         // the character carries the item: there is nothing to go to
    };

    /// The object `path` names below the item root of `level`, resolved for `player` as above
    /// (with a null `player` the named object as it is). `at` is null when the level has no item
    /// root or no such object.
    static Found Find(const std::string& path, SceneView& level, const PlayerView* player);
    /// The character's own key when it lies in the level after a lay-down (shown, not under the
    /// character); null otherwise or without a player.
    static fw::Transform* LaidKey(const PlayerView* player);
};
