#pragma once
// Arrow keys and WASD acting as a finger on the HUD's touch area, so that keys, mouse and touch
// all run through the same touch handlers and stick.
//
// A key press becomes a pointer press at the stick's rest position, provided the touch area is
// what a tap there would hit (no other window lies over it) and no real pointer is held. While
// keys are held the pointer sits one ring radius away from the press in their combined direction
// (up is +y on the screen; opposite keys cancel): it moves, and so drags, whenever that direction
// changes. Releasing the last key (or cancelling keys) lifts it.
//
// The pointer events are queued as synthetic input (fw::Input::QueueSyntheticPointer), so they
// reach the UI in the next frame and real pointer events are ignored while the keys hold the
// pointer. The component sits on the HUD window's object: it steers only while the HUD is open,
// and a HUD closing under held keys lifts the pointer.

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace fw {
class EventTrigger;
class RectTransform;
}  // namespace fw

class KeyboardStick : public fw::Component {
  public:
    /// The touch area presses must reach, the stick root whose resting place the press starts
    /// at, and the ring whose radius (canvas units) sets how far the pointer is pushed.
    void SetTargets(fw::EventTrigger* area, fw::RectTransform* stick, fw::RectTransform* ring);

    /// The combined direction of the held keys: a unit vector in screen axes, or (0, 0).
    static fw::Vector2 KeyDirection();
    /// True while the keys hold the pointer.
    bool pressing() const { return pressing_; }

    void Update() override;
    void OnDisable() override;

  private:
    /// Screen pixels of the stick's resting place; false when the stick is missing.
    bool RestPoint(fw::Vector2& out) const;
    /// How far from the press the pointer goes, in screen pixels.
    float Reach() const;
    /// Whether a tap at `screenPos` would land on the touch area.
    bool AreaTakes(const fw::Vector2& screenPos) const;
    void Lift();

    fw::Handle<fw::Component> area_;   // the touch area's EventTrigger
    fw::Handle<fw::Component> stick_;  // the stick root's RectTransform
    fw::Handle<fw::Component> ring_;   // the ring's RectTransform
    bool pressing_ = false;            // the keys hold the pointer
    fw::Vector2 pressPos_;             // screen pixels of the press
    fw::Vector2 pointerPos_;           // screen pixels of the latest synthetic event
};
