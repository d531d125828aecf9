#pragma once
// Helpers shared by the ContentCheck sources: reading a built object's parts by the component
// type names content uses, so the checks read like the contract tables they come from.

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace content_check {

/// Names from `root` down to `t`, joined by "/" ("Scene_07/Item_07/Key").
std::string NodePath(const fw::Transform* root, const fw::Transform* t);
/// True when `o` carries a component registered under `typeName`.
bool HasComponent(const fw::SceneObject* o, const std::string& typeName);
/// True when `o` carries a trigger collider (any shape).
bool HasTrigger(const fw::SceneObject* o);
/// True when `o` carries a solid collider (any shape, not a character controller).
bool HasSolidCollider(const fw::SceneObject* o);
/// "" when `o` has an Animator whose controller holds every state of `states` (on any layer);
/// else what is missing ("no Animator", "no state \"btnUp\"").
std::string AnimatorMissing(const fw::SceneObject* o, const std::vector<std::string>& states);
/// The direct children of `t` tagged `tag`, in child order.
std::vector<fw::Transform*> ChildrenTagged(const fw::Transform* t, const std::string& tag);
/// How many of the colour capitals "R", "Y", "C" the name holds, counting repeats.
int ColourCapitals(const std::string& name);

}  // namespace content_check
