#pragma once
// One alpha, one interactable flag and one raycast flag for a whole subtree of UI elements (a
// window fades as one). Groups nest: alphas multiply, and a false flag anywhere above wins.
//
// Prefab fields: "alpha" (0..1), "interactable", "blocksRaycasts" (bools).

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"

namespace fw {

class SceneObject;

class CanvasGroup : public Component {
  public:
    /// Opacity of the subtree, 0..1 (values outside are clamped).
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    /// Whether buttons below react to clicks.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    /// Whether graphics below can be hit by the pointer.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

    void Load(const nlohmann::json& fields) override;

    /// Product of the enabled groups' alphas on `o` and its ancestors (1 without groups).
    static float GroupAlpha(const SceneObject* o);
    /// False when an enabled group on `o` or an ancestor is not interactable.
    static bool GroupsAllowInteraction(const SceneObject* o);

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace fw
