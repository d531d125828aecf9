#pragma once
// Handles that outlive what they point at. A scene object or component is owned by the scene; a
// handle holds a weak reference and reports null once its target is destroyed (also while the
// memory is still waiting to be freed at the end of the frame).

#include <memory>

namespace fw {

class SceneObject;
class Component;

/// True when a destroyed mark is set on the object or component (defined in SceneObject.cpp).
bool IsMarkedDestroyed(const SceneObject* o);
bool IsMarkedDestroyed(const Component* c);

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(std::weak_ptr<T> w) : ref_(std::move(w)) {}
    /// Makes a handle to a live object or component (null gives an empty handle).
    template <class U>
    Handle(U* p) {
        if (p) ref_ = std::static_pointer_cast<T>(p->SharedFromThis());
    }
    template <class U>
    Handle(const Handle<U>& o) : ref_(std::static_pointer_cast<T>(o.Lock())) {}

    /// The target, or null when it was never set or has been destroyed.
    T* Get() const {
        auto s = ref_.lock();
        if (!s || IsMarkedDestroyed(s.get())) return nullptr;
        return s.get();
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when the target is alive.
    bool IsAlive() const { return Get() != nullptr; }
    std::shared_ptr<T> Lock() const {
        auto s = ref_.lock();
        if (!s || IsMarkedDestroyed(s.get())) return nullptr;
        return s;
    }
    /// Identity comparison, also between two handles of destroyed targets.
    bool operator==(const Handle& o) const {
        return !ref_.owner_before(o.ref_) && !o.ref_.owner_before(ref_);
    }
    bool operator!=(const Handle& o) const { return !(*this == o); }
    void Reset() { ref_.reset(); }

  private:
    std::weak_ptr<T> ref_;
};

}  // namespace fw
