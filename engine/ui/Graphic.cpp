/*
 * Supplies the shared loading, hit test and opacity of drawn UI elements.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace fw {

void Graphic::Load(const nlohmann::json& j) {
    ReadField(j, "color", color_);
    ReadField(j, "raycastTarget", raycastTarget_);
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    if (!raycastTarget_ || !isActiveAndEnabled()) return false;
    RectTransform* r = rectTransform();
    // Canvas groups are not consulted here, so a group's blocksRaycasts flag has no effect on this
    // result.
    return r && r->ContainsWorldPoint(screenPoint);
}

float Graphic::EffectiveAlpha() const {
    // A colour alpha of 0.8 under one group at 0.5 gives 0.4.
    return color_.a * CanvasGroup::GroupAlpha(gameObject());
}

}  // namespace fw
