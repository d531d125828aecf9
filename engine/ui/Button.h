#pragma once
// A button: calls its click listeners when it is pressed and released on it while interactable.
//
// Prefab fields: "interactable" (bool). Click listeners come from code (a button carried by an
// asset has none).

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Listener.h"
#include "engine/ui/PointerEvents.h"

namespace fw {

class Button : public PointerHandler {
  public:
    /// Called on every click, in the order added (see ListenerList for changes during a click).
    ListenerList<>& onClick() { return onClick_; }
    /// Whether the button reacts; a disabled button still takes the press (nothing behind it
    /// gets it) but does not click.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    /// Interactable, enabled on an active object, and no canvas group above forbids it.
    bool IsInteractable() const;
    /// True between a press on the button and its release (for a pressed look).
    bool isPressed() const { return pressed_; }

    /// Clicks the button as a tap would (tests, keyboard shortcuts); nothing when not interactable.
    void Press();

    bool HandlesPointer(EventTriggerType type) const override;
    void OnPointer(EventTriggerType type, PointerEventData& data) override;
    void Load(const nlohmann::json& fields) override;
    void OnDisable() override { pressed_ = false; }

  private:
    ListenerList<> onClick_;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace fw
