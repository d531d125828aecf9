/*
 * Turns a name from a solution step into the transform a player could go to right now, or reports
 * that the item is in the character's hands. Find looks the path up below the item root and, when
 * that object is hidden, falls back on what the character carries or has put down. Nothing is kept
 * between calls, so a result holds only for the moment it was asked for.
 */
#include "game/bot/SolutionObject.h"

#include <cmath>
#include <limits>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/levels/SceneView.h"
#include "game/objects/CrateCloneView.h"
#include "game/objects/CrateView.h"
#include "game/objects/KeyView.h"
#include "game/player/PlayerView.h"

namespace {

bool Shown(const fw::Transform* t) {
    const fw::SceneObject* o = t ? t->gameObject() : nullptr;
    return o && o->activeSelf();
}

// Compares addresses, not names or tags, so a level crate is recognised while hidden too.
bool IsLevelCrate(const SceneView& level, const fw::Transform* t) {
    for (const auto& c : level.crateViews)
        if (c && c->Tran.get() == t) return true;
    return false;
}

}  // namespace

fw::Transform* SolutionObject::LaidKey(const PlayerView* player) {
    fw::Transform* key = player ? player->keyTran.get() : nullptr;
    if (!key || !player->keyTran.activeSelf() || key->parent() == player->Tran.get()) return nullptr;
    return key;
}

SolutionObject::Found SolutionObject::Find(const std::string& path, SceneView& level,
                                           const PlayerView* player) {
    Found found;
    fw::Transform* root = level.itemRootTran();
    found.at = root ? root->Find(path) : nullptr;
    if (!found.at) return found;
    fw::SceneObject* go = found.at->gameObject();
    const bool levelKey = level.keyView && level.keyView->Tran.get() == found.at;
    const bool levelCrate = IsLevelCrate(level, found.at);
    if (Shown(found.at)) {
        found.item = levelKey || levelCrate || go->CompareTag("Key") || go->CompareTag("Crate");
        return found;
    }
    if (!player) return found;
    if (levelKey) {
        if (fw::Transform* laid = LaidKey(player)) {
            found.at = laid;
            found.item = true;
        } else if (player->keyTran.activeSelf()) {
            found.carried = true;
        }
    } else if (levelCrate) {
        // A crate in hand settles it, whichever level crate was named and even if others lie
        // about; `at` stays the hidden one.
        if (player->crateTran.activeSelf()) {
            found.carried = true;
            return found;
        }
        const fw::Transform* me = player->Tran.get();
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& clone : player->crateCloneList) {
            fw::Transform* t = clone ? clone->Tran.get() : nullptr;
            if (!Shown(t)) continue;
            const fw::Vector3 d = me ? t->position() - me->position() : fw::Vector3::zero();
            // Height is left out: an offset of (3, 9, 4) counts as 5. On a tie the earlier clone
            // stays.
            if (const float ground = std::hypot(d.x, d.z); ground < nearest) {
                nearest = ground;
                found.at = t;
                found.item = true;
            }
        }
    }
    return found;
}
