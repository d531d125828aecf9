#pragma once
// An event trigger: lists of listeners per pointer event kind. Like the platform's trigger it
// takes every kind of pointer event (so a press on it never reaches a handler above it), whether
// or not it has entries for that kind.

#include <memory>
#include <vector>

#include "engine/ui/Listener.h"
#include "engine/ui/PointerEvents.h"

namespace fw {

class EventTrigger : public PointerHandler {
  public:
    using Callback = Listener<const PointerEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        ListenerList<const PointerEventData&> callback;
    };

    /// The entries, in order; several entries may share a kind (each is called).
    std::vector<std::shared_ptr<Entry>>& triggers() { return triggers_; }
    /// Adds `callback` to the first entry of `type`, appending an entry when there is none.
    void AddListener(EventTriggerType type, Callback callback);
    /// Removes `callback` from every entry of `type`.
    void RemoveListener(EventTriggerType type, const Callback& callback);
    /// Listeners of `type` over all entries.
    int ListenerCount(EventTriggerType type) const;

    bool HandlesPointer(EventTriggerType) const override { return true; }
    void OnPointer(EventTriggerType type, PointerEventData& data) override;

  private:
    std::vector<std::shared_ptr<Entry>> triggers_;
};

}  // namespace fw
