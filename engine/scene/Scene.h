#pragma once
// The one scene: owns every scene object, keeps the root objects in order, runs the per-frame
// component updates in creation order and frees destroyed objects at the end of the frame.
// The update loops walk only the components that can need a call: listed when their enable hook
// runs, dropped when a loop finds them inactive, disabled or without an override of the hook.

#include <cstdint>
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
        for (Component* c : creationOrder_)
            if (c->isActiveAndEnabled())
                if (auto* p = dynamic_cast<T*>(c)) return p;
        return nullptr;
    }

    /// Runs Start (first time) and Update for every enabled component on an active object, in
    /// creation order; components made during this pass wait for the next frame.
    void UpdateComponents();
    /// LateUpdate for every enabled component on an active object, in creation order.
    void LateUpdateComponents();
    /// Frees the memory of objects destroyed so far (nothing to do when nothing was destroyed).
    void FlushDestroyed();
    /// Live object count (tests and benchmarks).
    size_t objectCount() const { return objects_.size(); }
    /// Components the next Update pass will look at (tests and benchmarks).
    size_t updateListSize() const { return updateList_.size(); }

  private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;
    // One entry of an update list; `c` is null once the entry was dropped during a pass.
    struct Listed {
        std::uint64_t order;
        Component* c;
    };
    void RegisterComponent(const std::shared_ptr<Component>& c);
    void DestroyRecursive(SceneObject* o);
    /// Called as a component's enable hook starts: lists it for the passes it may need.
    void ListForUpdates(Component* c);
    void Insert(std::vector<Listed>& list, Component* c, size_t& cursor, bool running);

    std::vector<std::shared_ptr<SceneObject>> objects_;    // every live object (owner)
    std::vector<std::shared_ptr<SceneObject>> graveyard_;  // destroyed, freed at frame end
    std::vector<Transform*> roots_;
    std::vector<Component*> creationOrder_;  // every live component; pruned when freed
    std::vector<Listed> updateList_;         // may need Start or Update; by creation order
    std::vector<Listed> lateList_;           // may need LateUpdate; by creation order
    size_t updateCursor_ = 0;                // the entry a running pass is at
    size_t lateCursor_ = 0;
    bool updating_ = false;      // an Update pass is running
    bool lateUpdating_ = false;  // a LateUpdate pass is running
    std::uint64_t nextOrder_ = 1;
    bool anyDestroyed_ = false;  // something awaits FlushDestroyed
};

}  // namespace fw
