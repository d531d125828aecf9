#pragma once
// The one scene: owns every scene object, keeps the root objects in order, runs the per-frame
// component updates in creation order and frees destroyed objects at the end of the frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace fw {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an active object named `name` under `parent` (null: a root) at the parent's origin.
    SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Destroys an object and its children: OnDisable/OnDestroy run now, handles read null at
    /// once, the memory goes at the end of the frame. Destroying twice is harmless.
    void Destroy(SceneObject* object);
    /// Destroys one component (OnDisable, OnDestroy now).
    void Destroy(Component* component);
    /// Destroys every object (shutdown and tests).
    void DestroyAll();

    /// Root objects in sibling order.
    const std::vector<Transform*>& roots() const { return roots_; }
    /// First active object with the tag, searching roots depth first; null if none.
    SceneObject* FindWithTag(const std::string& tag) const;
    /// Every active object with the tag, depth first.
    std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag) const;
    /// First active object of that name, depth first; null if none.
    SceneObject* Find(const std::string& name) const;
    /// First enabled component of type T on an active object, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& w : updateOrder_)
            if (auto c = w.lock())
                if (!c->IsDestroyed() && c->isActiveAndEnabled())
                    if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }

    /// Runs Start (first time) and Update for every enabled component on an active object, in
    /// creation order; components made during this pass wait for the next frame.
    void UpdateComponents();
    /// LateUpdate for every enabled component on an active object, in creation order.
    void LateUpdateComponents();
    /// Frees the memory of objects destroyed so far.
    void FlushDestroyed();
    /// Live object count (tests and benchmarks).
    size_t objectCount() const { return objects_.size(); }

  private:
    friend class SceneObject;
    friend class Transform;
    void RegisterComponent(const std::shared_ptr<Component>& c);
    void DestroyRecursive(SceneObject* o);

    std::vector<std::shared_ptr<SceneObject>> objects_;    // every live object (owner)
    std::vector<std::shared_ptr<SceneObject>> graveyard_;  // destroyed, freed at frame end
    std::vector<Transform*> roots_;
    std::vector<std::weak_ptr<Component>> updateOrder_;  // creation order
};

}  // namespace fw
