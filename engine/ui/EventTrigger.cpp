/*
 * Keeps listeners in entries by event kind and calls the matching ones when a pointer event
 * arrives.
 */
#include "engine/ui/EventTrigger.h"

namespace fw {

void EventTrigger::AddListener(EventTriggerType type, Callback callback) {
    for (auto& e : triggers_)
        if (e->eventID == type) {
            e->callback.AddListener(std::move(callback));
            return;
        }
    auto e = std::make_shared<Entry>();
    e->eventID = type;
    e->callback.AddListener(std::move(callback));
    triggers_.push_back(std::move(e));
}

void EventTrigger::RemoveListener(EventTriggerType type, const Callback& callback) {
    // Emptied entries stay in the list, and a later AddListener of that kind reuses the first.
    for (auto& e : triggers_)
        if (e->eventID == type) e->callback.RemoveListener(callback);
}

int EventTrigger::ListenerCount(EventTriggerType type) const {
    int n = 0;
    for (const auto& e : triggers_)
        if (e->eventID == type) n += e->callback.Count();
    return n;
}

void EventTrigger::OnPointer(EventTriggerType type, PointerEventData& data) {
    // Entries added during the event wait for the next one; each entry's list snapshots itself.
    auto entries = triggers_;
    Handle<Component> self(this);
    for (auto& e : entries) {
        // Tested before each entry, as an earlier one may have deactivated or destroyed this
        // trigger.
        if (!detail::ComponentActive(self)) return;
        if (e->eventID == type) e->callback.InvokeOwned(self, data);
    }
}

}  // namespace fw
