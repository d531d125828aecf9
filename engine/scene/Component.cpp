/*
 * Turns changes of a component's own enabled flag into Awake, OnEnable and OnDisable calls, but
 * only while its object is active in the hierarchy; otherwise just the flag changes.
 */
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace fw {

Transform* Component::transform() const {
    return object_ ? object_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled && !enableHookActive_) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Set before the hook, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enableHookActive_ = true;
        object_->scene()->ListForUpdates(this);
        OnEnable();
    } else if (!enabled && enableHookActive_) {
        enableHookActive_ = false;
        OnDisable();
    }
}

void Component::Load(const nlohmann::json& /*fields*/) {}

}  // namespace fw
