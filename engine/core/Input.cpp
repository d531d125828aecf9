/*
 * Turns the queued pointer and key events into one frame's state. The edge flags and event lists
 * are rebuilt from empty, while held pointer and key state carries over from the frame before.
 */
#include "engine/core/Input.h"

namespace fw {

void Input::BeginFrame() {
    events_.clear();
    down_ = up_ = false;
    for (const auto& e : queued_) {
        if (e.synthetic) {
            if (e.kind == PointerEvent::Kind::Down) syntheticHeld_ = true;
            if (e.kind == PointerEvent::Kind::Up) syntheticHeld_ = false;
        } else if (syntheticHeld_) {
            continue;
        }
        events_.push_back(e);
        position_ = e.position;
        if (e.kind == PointerEvent::Kind::Down) {
            held_ = true;
            down_ = true;
        } else if (e.kind == PointerEvent::Kind::Up) {
            if (held_) up_ = true;
            held_ = false;
        }
    }
    queued_.clear();
    keysDown_.clear();
    keysUp_.clear();
    for (const auto& k : queuedKeys_) {
        if (k.down) {
            // A repeated down for a key already held inserts nothing, so it raises no second press
            // edge.
            if (keys_.insert(k.name).second) keysDown_.insert(k.name);
        } else if (keys_.erase(k.name)) {
            keysUp_.insert(k.name);
        }
    }
    queuedKeys_.clear();
}

}  // namespace fw
