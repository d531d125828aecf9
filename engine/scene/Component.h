#pragma once
// Components: behaviour attached to a scene object. Lifecycle, in this order: Awake (once, when
// the object is first active in the hierarchy), OnEnable (each time the component becomes enabled
// on an active object), Start (once, before its first Update), Update (each frame, in creation
// order), OnDisable, OnDestroy (once, if Awake ran).

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Handle.h"

namespace fw {

class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is attached to (never null while the component is alive).
    SceneObject* gameObject() const { return object_; }
    /// The object's transform.
    Transform* transform() const;
    /// The type name under which the component registry knows this class ("" if unregistered).
    const std::string& TypeName() const { return typeName_; }

    /// Whether the component wants updates and enable hooks.
    bool enabled() const { return enabled_; }
    /// Enables or disables the component, running OnEnable/OnDisable if its object is active.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Reads the component's fields from prefab JSON. Bad fields: an error line, the default kept.
    virtual void Load(const nlohmann::json& fields);

    // Lifecycle hooks; the defaults do nothing. The default Update and LateUpdate also note that
    // the class has none, so the scene stops calling them (an override must not call them).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// After the object (or an ancestor) got another parent.
    virtual void OnTransformParentChanged() {}

    // Contact hooks, called by the physics module with the other object's collider.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    std::shared_ptr<Component> SharedFromThis() { return shared_from_this(); }
    bool IsDestroyed() const { return destroyed_; }

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;  // owner; set before any hook runs
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableHookActive_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    bool hasUpdate_ = true;      // until the default Update ran once
    bool hasLateUpdate_ = true;  // until the default LateUpdate ran once
    bool inUpdateList_ = false;  // listed in the scene's update list
    bool inLateList_ = false;    // listed in the scene's late-update list
    std::uint64_t order_ = 0;    // creation sequence: the update order
};

}  // namespace fw
