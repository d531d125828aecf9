/*
 * Combines the canvas groups that apply to an object by walking from it up to the root, skipping
 * disabled groups. A null object has no groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"

namespace fw {

void CanvasGroup::Load(const nlohmann::json& j) {
    float a = alpha_;
    // Goes through the setter so that loaded values are clamped too.
    if (ReadField(j, "alpha", a)) SetAlpha(a);
    ReadField(j, "interactable", interactable_);
    ReadField(j, "blocksRaycasts", blocksRaycasts_);
}

float CanvasGroup::GroupAlpha(const SceneObject* o) {
    float a = 1;
    for (const Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled()) a *= g->alpha();
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject* o) {
    for (const Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable()) return false;
    return true;
}

}  // namespace fw
