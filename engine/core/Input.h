#pragma once
// Input state for the frame: the primary pointer (mouse or first touch) and keys. The window or
// the harness queues events; BeginFrame applies them, so every stage of a frame sees the same
// state. Screen positions are pixels with the origin at the bottom left.

#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace fw {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vector2 position;        // screen pixels, origin bottom left
    bool synthetic = false;  // made by the game (keys acting as a finger), not by a device
};

class Input {
  public:
    /// Queues a pointer event for the next frame.
    void QueuePointer(PointerEvent::Kind kind, Vector2 screenPos) {
        queued_.push_back({kind, screenPos, false});
    }
    /// Queues a pointer event made by the game for the next frame. From a synthetic press to its
    /// release the primary pointer belongs to the synthetic events: device pointer events are
    /// dropped meanwhile (a hovering mouse would otherwise drag the held press).
    void QueueSyntheticPointer(PointerEvent::Kind kind, Vector2 screenPos) {
        queued_.push_back({kind, screenPos, true});
    }
    /// True from a synthetic press to its release.
    bool syntheticHeld() const { return syntheticHeld_; }
    /// Queues a key change ("left", "a", "escape", ...; names are lower case).
    void QueueKey(const std::string& name, bool down) { queuedKeys_.push_back({name, down}); }
    /// Applies the queued events as this frame's input.
    void BeginFrame();

    /// Whether the primary pointer is held.
    bool GetMouseButton() const { return held_; }
    /// Pressed during this frame.
    bool GetMouseButtonDown() const { return down_; }
    /// Released during this frame.
    bool GetMouseButtonUp() const { return up_; }
    /// Primary pointer position in screen pixels from the bottom left.
    Vector2 mousePosition() const { return position_; }
    /// The pointer events of this frame, in order (the UI event system replays them).
    const std::vector<PointerEvent>& frameEvents() const { return events_; }

    /// Whether a key is held.
    bool GetKey(const std::string& name) const { return keys_.count(name) > 0; }
    /// Pressed during this frame.
    bool GetKeyDown(const std::string& name) const { return keysDown_.count(name) > 0; }
    bool GetKeyUp(const std::string& name) const { return keysUp_.count(name) > 0; }

  private:
    struct KeyEvent {
        std::string name;
        bool down;
    };
    std::vector<PointerEvent> queued_, events_;
    std::vector<KeyEvent> queuedKeys_;
    bool held_ = false, down_ = false, up_ = false;
    bool syntheticHeld_ = false;
    Vector2 position_;
    std::set<std::string> keys_, keysDown_, keysUp_;
};

}  // namespace fw
