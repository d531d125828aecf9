#pragma once
// Pointer events of the UI: their kinds, the data every handler receives, and the base of the
// components that handle them (Button, EventTrigger, game components with pointer bindings).

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace fw {

class SceneObject;

/// Kinds of pointer events, numbered as the platform's event trigger numbers them.
enum class EventTriggerType {
    PointerEnter = 0,  // the pointer moved onto the object (or a child of it)
    PointerExit = 1,   // the pointer left the object and its children
    PointerDown = 2,   // pressed on the object
    PointerUp = 3,     // released after a press on the object (wherever the pointer is)
    PointerClick = 4,  // pressed and released on the same object
    Drag = 5,          // moved while pressed, after a press on the object
};

/// "PointerEnter", "PointerDown", ...
const char* ToString(EventTriggerType type);

/// What a pointer handler is told. Positions are screen pixels with the origin at the bottom left.
struct PointerEventData {
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // movement since the previous pointer event of this press or hover
    Vector2 pressPosition;  // where the current press started
    Handle<SceneObject> pointerCurrentRaycast;  // topmost raycast target under the pointer now
    Handle<SceneObject> pointerEnter;           // object the pointer is over (as hovered)
    Handle<SceneObject> rawPointerPress;        // raycast target hit by the press
    Handle<SceneObject> pointerPress;           // handler object that took the press
    Handle<SceneObject> pointerDrag;            // handler object that receives drags of this press
    bool dragging = false;                      // a drag event was delivered during this press
    bool eligibleForClick = false;              // a release on pointerPress would click it
};

/// A component that receives pointer events. The event system finds the handler of an event by
/// looking at the hit object and then its ancestors for a component that HandlesPointer(type).
class PointerHandler : public Component {
  public:
    /// Whether this component takes events of `type` (checked while looking for a handler).
    virtual bool HandlesPointer(EventTriggerType type) const = 0;
    /// Delivers one event; only called while the component is enabled on an active object.
    virtual void OnPointer(EventTriggerType type, PointerEventData& data) = 0;
};

}  // namespace fw
