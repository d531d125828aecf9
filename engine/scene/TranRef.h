#pragma once
// A transform held through its scene object's handle, beside Handle<T>: code that keeps a
// transform across frames, tweens and timers holds a TranRef, which reads null once the object is
// destroyed, where a raw Transform* would dangle.

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace fw {

class TranRef {
  public:
    TranRef() = default;
    /// Refers to `t` (null gives an empty reference).
    TranRef(Transform* t) : object_(t ? t->gameObject() : nullptr) {}  // NOLINT: converts like a pointer

    /// The transform; null when never set or once its object is destroyed.
    Transform* get() const {
        SceneObject* o = object_.Get();
        return o ? o->transform() : nullptr;
    }
    Transform* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// The transform's object; null as get().
    SceneObject* gameObject() const { return object_.Get(); }
    /// True when the object exists and its own active flag is set.
    bool activeSelf() const {
        SceneObject* o = object_.Get();
        return o && o->activeSelf();
    }
    /// Sets the object's own active flag; nothing when the object is gone.
    void SetActive(bool active) const {
        if (SceneObject* o = object_.Get()) o->SetActive(active);
    }

  private:
    Handle<SceneObject> object_;
};

}  // namespace fw
