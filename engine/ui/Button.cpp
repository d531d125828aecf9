/*
 * Turns pointer events into clicks. OnPointer tracks the pressed state and sends a click to Press,
 * which code may also call directly, so both routes pass the same interactable check.
 */
#include "engine/ui/Button.h"

#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"

namespace fw {

void Button::Load(const nlohmann::json& j) {
    ReadField(j, "interactable", interactable_);
}

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

bool Button::HandlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerDown || type == EventTriggerType::PointerUp ||
           type == EventTriggerType::PointerClick;
}

void Button::OnPointer(EventTriggerType type, PointerEventData&) {
    switch (type) {
        case EventTriggerType::PointerDown:
            // A press while not interactable never shows as pressed.
            pressed_ = IsInteractable();
            break;
        case EventTriggerType::PointerUp:
            pressed_ = false;
            break;
        case EventTriggerType::PointerClick:
            Press();
            break;
        default:
            break;
    }
}

void Button::Press() {
    // Checked again at click time, because the button may have been disabled since the press.
    if (!IsInteractable()) return;
    if (Engine* e = Engine::TryCurrent())
        if (UISystem* ui = e->FindService<UISystem>()) ui->onAnyClick().Invoke();
    // Passing the button as owner stops the remaining listeners once one of them deactivates or
    // destroys it.
    onClick_.InvokeOwned(Handle<Component>(this));
}

}  // namespace fw
