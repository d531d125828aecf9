#include "engine/core/Input.h"

namespace fw {

void Input::BeginFrame() {
    events_.swap(queued_);
    queued_.clear();
    down_ = up_ = false;
    for (const auto& e : events_) {
        position_ = e.position;
        if (e.kind == PointerEvent::Kind::Down) {
            held_ = true;
            down_ = true;
        } else if (e.kind == PointerEvent::Kind::Up) {
            if (held_) up_ = true;
            held_ = false;
        }
    }
    keysDown_.clear();
    keysUp_.clear();
    for (const auto& k : queuedKeys_) {
        if (k.down) {
            if (keys_.insert(k.name).second) keysDown_.insert(k.name);
        } else if (keys_.erase(k.name)) {
            keysUp_.insert(k.name);
        }
    }
    queuedKeys_.clear();
}

}  // namespace fw
