#pragma once
// A transform held through its scene object's handle. Views keep the transforms of their level
// or character objects across frames, tweens and timers; a raw Transform* would dangle once the
// object is destroyed, this reads null instead.

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

class TranRef {
  public:
    TranRef() = default;
    /// Refers to `t` (null gives an empty reference).
    TranRef(fw::Transform* t) : object_(t ? t->gameObject() : nullptr) {}  // NOLINT: converts like a pointer

    /// The transform; null when never set or once its object is destroyed.
    fw::Transform* get() const {
        fw::SceneObject* o = object_.Get();
        return o ? o->transform() : nullptr;
    }
    fw::Transform* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// The transform's object; null as get().
    fw::SceneObject* gameObject() const { return object_.Get(); }
    /// True when the object exists and its own active flag is set.
    bool activeSelf() const {
        fw::SceneObject* o = object_.Get();
        return o && o->activeSelf();
    }
    /// Sets the object's own active flag; nothing when the object is gone.
    void SetActive(bool active) const {
        if (fw::SceneObject* o = object_.Get()) o->SetActive(active);
    }

  private:
    fw::Handle<fw::SceneObject> object_;
};
