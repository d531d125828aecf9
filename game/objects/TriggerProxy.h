#pragma once
// TriggerProxy: the contact component of every interactive level object. The level content puts
// it on each object whose trigger volume should report contacts ("TriggerProxy" in a prefab);
// the object's view subscribes to its lists in its constructor.
//
//   EnterGO   called with the other object when another collider starts touching the trigger
//   StayGO    called on every physics step while it keeps touching
//   ExitGO    called when it stops touching
//   OnEnableGO  called (no argument) when the component's object becomes active
//
// A contact with the proxy's own object, or on an empty list, calls nothing. Subscribers run in
// subscription order.
//
// Subscribers are keyed by their owner (the view), so a view removes what it added with
// Remove(owner) and everything it added with RemoveAll(owner), which every view's destructor does.
// A call goes over a snapshot of the list taken when it starts: a subscriber added meanwhile
// waits for the next contact, and one removed meanwhile (a coin or gift that clears itself, a
// level torn down by the call) is skipped rather than called into a view that may be gone; the
// others are each called exactly once.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace fw {
class SceneObject;
}

/// One subscriber list of a TriggerProxy: callables of signature `void(Args...)` keyed by owner.
template <class... Args>
class TriggerEvent {
  public:
    using Function = std::function<void(Args...)>;

    /// Appends `fn` for `owner` (any non-null identity, normally the subscribing view).
    void Add(const void* owner, Function fn) { subs_.push_back({owner, ++serial_, std::move(fn)}); }
    /// Removes the most recent subscriber of `owner`; nothing when it has none.
    void Remove(const void* owner) {
        for (auto it = subs_.rbegin(); it != subs_.rend(); ++it)
            if (it->owner == owner) {
                subs_.erase(std::next(it).base());
                return;
            }
    }
    /// Removes every subscriber of `owner`.
    void RemoveAll(const void* owner) {
        std::erase_if(subs_, [owner](const Sub& s) { return s.owner == owner; });
    }
    /// Number of subscribers of `owner`.
    int Count(const void* owner) const {
        int n = 0;
        for (const Sub& s : subs_) n += s.owner == owner;
        return n;
    }
    /// Number of subscribers.
    int size() const { return static_cast<int>(subs_.size()); }
    bool empty() const { return subs_.empty(); }

    /// Calls every subscriber present now, in order, skipping those removed during the call.
    void Invoke(Args... args) {
        if (subs_.empty()) return;
        std::vector<Sub> snapshot = subs_;
        for (const Sub& s : snapshot)
            if (Present(s.serial) && s.fn) s.fn(args...);
    }

  private:
    struct Sub {
        const void* owner;
        uint64_t serial;  // tells a subscription from a later one of the same owner
        Function fn;
    };
    bool Present(uint64_t serial) const {
        for (const Sub& s : subs_)
            if (s.serial == serial) return true;
        return false;
    }

    std::vector<Sub> subs_;
    uint64_t serial_ = 0;
};

class TriggerProxy : public fw::Component {
  public:
    TriggerEvent<fw::SceneObject*> EnterGO;  // contact starts (the other collider's object)
    TriggerEvent<fw::SceneObject*> StayGO;   // every physics step of a contact
    TriggerEvent<fw::SceneObject*> ExitGO;   // contact ends
    TriggerEvent<> OnEnableGO;               // the object became active

    /// Removes every subscriber of `owner` from all four lists.
    void RemoveAll(const void* owner);

    /// The TriggerProxy on `o` with `fn` subscribed to its EnterGO for `owner` (a view's
    /// constructor). When `o` has none: null and the error line "<who>: <o's name> has no
    /// TriggerProxy; <consequence>".
    static TriggerProxy* SubscribeEnter(fw::SceneObject* o, const void* owner,
                                        std::function<void(fw::SceneObject*)> fn, const char* who,
                                        const char* consequence);

    void OnEnable() override;
    void OnTriggerEnter(fw::Collider* other) override;
    void OnTriggerStay(fw::Collider* other) override;
    void OnTriggerExit(fw::Collider* other) override;

  private:
    /// The other collider's object; null for a contact with this proxy's own object.
    fw::SceneObject* Other(fw::Collider* other) const;
    void Forward(TriggerEvent<fw::SceneObject*>& list, fw::Collider* other);
};
