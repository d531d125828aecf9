#pragma once
// A scene object: a named node of the scene tree with a tag, a layer, an active flag, its
// transform and its components. Owned by the Scene; reach it through Handle<SceneObject>.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace fw {

class Scene;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    SceneObject(Scene* scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    /// Layer index 0..31 (names in LayerMask).
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = (l >= 0 && l < 32) ? l : 0; }

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its ancestors (a cached flag, kept when activation or parents change).
    bool activeInHierarchy() const { return hierarchyActive_ && !destroyed_; }
    /// Sets the own flag; components below whose hierarchy state changes get OnEnable/OnDisable
    /// (and Awake on first activation).
    void SetActive(bool active);

    /// Adds a component of type T (constructed with no arguments) and returns it.
    template <class T>
    T* AddComponent() {
        auto c = std::make_shared<T>();
        T* raw = c.get();
        Attach(std::move(c), "");
        return raw;
    }
    /// Adds an already made component (the registry's path); returns it.
    Component* AddComponent(std::shared_ptr<Component> c, const std::string& typeName);
    /// First component that is a T (or derives from it); null if none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    /// Every component that is a T, in attachment order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    /// First T on this object or its descendants (depth first, children in order);
    /// inactive objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* c = GetComponent<T>()) return c;
        for (Transform* ch : transform_.children())
            if (T* c = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    /// Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// First T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    /// Marks the object kept across scene loads (there is one scene; kept for the record).
    void DontDestroyOnLoad() { persistent_ = true; }
    /// Whether DontDestroyOnLoad was called.
    bool IsPersistent() const { return persistent_; }
    bool IsDestroyed() const { return destroyed_; }
    std::shared_ptr<SceneObject> SharedFromThis() { return shared_from_this(); }

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class Resources;
    void Attach(std::shared_ptr<Component> c, const std::string& typeName);
    void UpdateActivation(bool wasActive, bool isActive);
    /// Sets the own flag without running hooks (a prefab under construction).
    void SetActiveQuietly(bool active);
    /// Recomputes the cached hierarchy flag of this subtree from the parent's.
    void RefreshHierarchyActive();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (T* c : GetComponents<T>()) out.push_back(c);
        for (Transform* ch : transform_.children())
            ch->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool hierarchyActive_ = true;  // activeSelf_ of this object and every ancestor
    bool destroyed_ = false;
    bool persistent_ = false;
    bool pendingActive_ = true;  // authored flag while a prefab is being built
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
};

/// Layer names: "Default" is 0, "UI" is 5, "BorderCheck" is 8; others can be added.
class LayerMask {
  public:
    /// Index of a named layer; -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    /// Name of a layer index; "" when unnamed.
    static std::string LayerToName(int layer);
    /// Bit mask of the named layers (unknown names are skipped).
    static int GetMask(std::initializer_list<std::string> names);
    /// Names a free layer index (content may declare its own); returns false if taken.
    static bool Define(int layer, const std::string& name);
};

}  // namespace fw
