/*
 * Keeps a scene object's active state, runs the component hooks that go with it, and holds the
 * table of layer names. A change of state first updates the cached hierarchy flag through the
 * subtree, and only then does UpdateActivation run Awake, OnEnable or OnDisable where that flag
 * flipped. Attach does the same for a component added to an active object. Hooks may change the
 * tree or the components, so state is checked again after them.
 */
#include "engine/scene/SceneObject.h"

#include <array>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace fw {

bool IsMarkedDestroyed(const SceneObject* o) {
    return o->IsDestroyed();
}
bool IsMarkedDestroyed(const Component* c) {
    return c->IsDestroyed();
}

SceneObject::SceneObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(this) {}

SceneObject::~SceneObject() = default;

// Needs the parent's cached flag to be current. An object with its own flag on under an inactive
// parent gets false. No hooks run here.
void SceneObject::RefreshHierarchyActive() {
    const Transform* p = transform_.parent_;
    const bool now = activeSelf_ && (!p || p->object_->hierarchyActive_);
    if (now == hierarchyActive_) return;  // the subtree below is unchanged too
    hierarchyActive_ = now;
    for (Transform* ch : transform_.children_) ch->object_->RefreshHierarchyActive();
}

void SceneObject::SetActiveQuietly(bool active) {
    activeSelf_ = active;
    RefreshHierarchyActive();
}

void SceneObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    // Under an inactive parent both values are false: the own flag changes, but hooks wait until
    // the parent is activated.
    bool was = activeInHierarchy();
    SetActiveQuietly(active);
    bool now = activeInHierarchy();
    if (was != now) UpdateActivation(was, now);
}

// Walks the subtree whose hierarchy state flipped. Children with their own flag off stay inactive
// and are skipped. A hook may change the tree: iterate over copies.
void SceneObject::UpdateActivation(bool wasActive, bool isActive) {
    (void)wasActive;
    auto comps = components_;
    for (auto& c : comps) {
        // An earlier hook may have flipped the object back; the remaining components are then
        // skipped.
        if (c->destroyed_ || activeInHierarchy() != isActive) continue;
        if (isActive) {
            if (!c->awoken_) {
                // Set first, so a nested activation does not call Awake a second time.
                c->awoken_ = true;
                c->Awake();
            }
            // Awake may have disabled or destroyed the component, or a nested activation may
            // already have run OnEnable.
            if (c->enabled_ && !c->enableHookActive_ && !c->destroyed_ && activeInHierarchy()) {
                c->enableHookActive_ = true;
                scene_->ListForUpdates(c.get());
                c->OnEnable();
            }
        } else if (c->enableHookActive_) {
            // The update lists are left alone; the next pass finds the component inactive and
            // drops its entry.
            c->enableHookActive_ = false;
            c->OnDisable();
        }
    }
    auto kids = transform_.children_;
    for (Transform* t : kids) {
        SceneObject* o = t->gameObject();
        if (o->destroyed_ || !o->activeSelf_ || o->transform_.parent_ != &transform_) continue;
        o->UpdateActivation(wasActive, isActive);
    }
}

Component* SceneObject::AddComponent(std::shared_ptr<Component> c, const std::string& typeName) {
    Component* raw = c.get();
    Attach(std::move(c), typeName);
    return raw;
}

void SceneObject::Attach(std::shared_ptr<Component> c, const std::string& typeName) {
    c->object_ = this;
    if (!typeName.empty()) c->typeName_ = typeName;
    // Stored and given its order before Awake, so the hook can already find it on the object and
    // ListForUpdates can sort it. On an inactive object the hooks wait for the first activation.
    components_.push_back(c);
    scene_->RegisterComponent(c);
    if (activeInHierarchy()) {
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->destroyed_ && activeInHierarchy()) {
            c->enableHookActive_ = true;
            scene_->ListForUpdates(c.get());
            c->OnEnable();
        }
    }
}

namespace {
// Built on first use and shared by the LayerMask functions; an empty string marks a free index.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "BorderCheck";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    auto& n = LayerNames();
    // An empty name would otherwise match the first free index, which is 3 at the start.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return LayerNames()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const auto& s : names) {
        int l = NameToLayer(s);
        // "UI" and "Default" give 1 << 5 | 1 << 0, which is 33.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

bool LayerMask::Define(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32) return false;
    auto& n = LayerNames();
    // Repeating the name an index already has succeeds: 5 with "UI" returns true, 5 with another
    // name false.
    if (!n[layer].empty() && n[layer] != name) return false;
    n[layer] = name;
    return true;
}

}  // namespace fw
