#pragma once
// Listeners of UI events (button clicks, pointer events of an event trigger) and the lists that
// call them.
//
// A Listener has an identity so that it can be removed again: one made from an object and a
// member function equals every other listener made from the same object and member function
// (re-binding a window's handler after it reopens removes cleanly); one made from a plain callable
// equals only its own copies, so keep it to remove it later.
//
// ListenerList::Invoke calls a snapshot of the list taken when the event starts, so listeners may
// add, remove or clear listeners while it runs: a listener added during the event waits for the
// next one, a listener removed during the event is not called afterwards. A listener bound to a
// component whose object was active when the event started is skipped once that object has been
// deactivated or destroyed by an earlier listener of the same event; with an owner (the button or
// trigger the event was delivered to), the event stops as soon as the owner is deactivated or
// destroyed.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace fw {

namespace detail {
/// A fresh identity for a listener made from a plain callable.
uint64_t NextListenerSerial();
/// True while `c` is alive and its object is active in the hierarchy.
inline bool ComponentActive(const Handle<Component>& c) {
    Component* p = c.Get();
    return p && p->gameObject() && p->gameObject()->activeInHierarchy();
}
}  // namespace detail

template <class... A>
class Listener {
  public:
    Listener() = default;

    /// A listener calling `fn`; equal only to its own copies.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, A...> &&
                                                !std::is_same_v<std::decay_t<F>, Listener>>>
    Listener(F fn) : fn_(std::move(fn)), serial_(detail::NextListenerSerial()) {}

    /// A listener calling target->method (a method of T or of a base of T); equal to every
    /// listener of the same target and method. When the target is a component, the call is skipped
    /// once the component is destroyed.
    template <class T, class M, class = std::enable_if_t<std::is_base_of_v<M, T>>>
    Listener(T* target, void (M::*method)(A...)) {
        M* self = target;
        target_ = self;
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Component, T>) {
            component_ = Handle<Component>(static_cast<Component*>(target));
            Handle<Component> weak = component_;
            fn_ = [weak, self, method](A... a) {
                if (weak.Get()) (self->*method)(a...);
            };
        } else {
            fn_ = [self, method](A... a) { (self->*method)(a...); };
        }
    }

    /// Calls the listener (nothing for an empty one).
    void operator()(A... a) const {
        if (fn_) fn_(a...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const Listener& o) const {
        if (target_ || o.target_) return target_ == o.target_ && method_ == o.method_;
        return serial_ != 0 && serial_ == o.serial_;
    }
    bool operator!=(const Listener& o) const { return !(*this == o); }
    /// The component the listener is bound to; empty for other listeners.
    const Handle<Component>& targetComponent() const { return component_; }

  private:
    std::function<void(A...)> fn_;
    const void* target_ = nullptr;
    std::array<unsigned char, 16> method_{};
    uint64_t serial_ = 0;
    Handle<Component> component_;
};

template <class... A>
class ListenerList {
  public:
    /// Appends a listener (duplicates are kept and called twice, like the platform's events).
    void AddListener(Listener<A...> l) {
        if (!l) return;
        auto e = std::make_shared<Entry>();
        e->listener = std::move(l);
        entries_.push_back(std::move(e));
    }
    /// Removes every listener equal to `l`; not called again, also by an event already running.
    void RemoveListener(const Listener<A...>& l) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if ((*it)->listener == l) {
                (*it)->removed = true;
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    /// Removes every listener.
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    /// Number of listeners.
    int Count() const { return static_cast<int>(entries_.size()); }
    /// True when a listener equal to `l` is in the list.
    bool Contains(const Listener<A...>& l) const {
        for (const auto& e : entries_)
            if (e->listener == l) return true;
        return false;
    }

    /// Calls the listeners present now, in order (see the header comment).
    void Invoke(A... a) const { InvokeImpl(nullptr, a...); }
    /// As Invoke, and stops once `owner` (active at the start) is deactivated or destroyed.
    void InvokeOwned(const Handle<Component>& owner, A... a) const { InvokeImpl(&owner, a...); }

  private:
    struct Entry {
        Listener<A...> listener;
        bool removed = false;
    };

    void InvokeImpl(const Handle<Component>* owner, A... a) const {
        // Nothing of `this` is touched after the snapshot: a listener may destroy the list.
        std::vector<std::shared_ptr<Entry>> snap = entries_;
        std::vector<char> wasActive(snap.size());
        for (size_t i = 0; i < snap.size(); ++i)
            wasActive[i] = detail::ComponentActive(snap[i]->listener.targetComponent());
        Handle<Component> ownerCopy = owner ? *owner : Handle<Component>();
        bool ownerWasActive = owner && detail::ComponentActive(ownerCopy);
        for (size_t i = 0; i < snap.size(); ++i) {
            if (owner && ownerWasActive && !detail::ComponentActive(ownerCopy)) return;
            Entry& e = *snap[i];
            if (e.removed) continue;
            if (wasActive[i] && !detail::ComponentActive(e.listener.targetComponent())) continue;
            e.listener(a...);
        }
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace fw
