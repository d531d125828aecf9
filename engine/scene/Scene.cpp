#include "engine/scene/Scene.h"

#include <algorithm>
#include <functional>

namespace fw {

Scene::Scene() = default;

Scene::~Scene() {
    DestroyAll();
}

SceneObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    auto o = std::make_shared<SceneObject>(this, name);
    SceneObject* raw = o.get();
    objects_.push_back(std::move(o));
    if (parent && !parent->gameObject()->IsDestroyed()) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
    } else {
        roots_.push_back(&raw->transform_);
    }
    return raw;
}

void Scene::RegisterComponent(const std::shared_ptr<Component>& c) {
    updateOrder_.push_back(c);
}

void Scene::DestroyRecursive(SceneObject* o) {
    if (o->destroyed_) return;
    // Children first, so a parent's OnDestroy sees them gone.
    auto kids = o->transform_.children_;
    for (Transform* t : kids) DestroyRecursive(t->gameObject());
    auto comps = o->components_;
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        if (c->enableHookActive_) {
            c->enableHookActive_ = false;
            c->OnDisable();
        }
    }
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
    }
    o->destroyed_ = true;
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->destroyed_) return;
    DestroyRecursive(object);
    // Detach the subtree root from the tree now; the subtree's own links stay intact until freed.
    Transform* t = &object->transform_;
    auto& list = t->parent_ ? t->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
    t->parent_ = nullptr;
    // Move the subtree's owners to the graveyard.
    std::vector<SceneObject*> stack{object};
    std::vector<SceneObject*> dead;
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        dead.push_back(s);
        for (Transform* ch : s->transform_.children_) stack.push_back(ch->gameObject());
    }
    for (SceneObject* d : dead) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [d](auto& p) { return p.get() == d; });
        if (it != objects_.end()) {
            graveyard_.push_back(std::move(*it));
            objects_.erase(it);
        }
    }
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    if (component->enableHookActive_) {
        component->enableHookActive_ = false;
        component->OnDisable();
    }
    component->destroyed_ = true;
    if (component->awoken_) component->OnDestroy();
    // The component stays in its object's list (skipped by lookups) until FlushDestroyed:
    // callers may still be inside its methods.
}

void Scene::DestroyAll() {
    auto roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) Destroy((*it)->gameObject());
    FlushDestroyed();
}

void Scene::FlushDestroyed() {
    // Destroyed components stay in their object's list until here.
    for (auto& o : objects_) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
    }
    graveyard_.clear();
    updateOrder_.erase(
        std::remove_if(updateOrder_.begin(), updateOrder_.end(), [](auto& w) { return w.expired(); }),
        updateOrder_.end());
}

void Scene::UpdateComponents() {
    size_t n = updateOrder_.size();
    for (size_t i = 0; i < n && i < updateOrder_.size(); ++i) {
        auto c = updateOrder_[i].lock();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!c->isActiveAndEnabled()) continue;
        }
        c->Update();
    }
}

void Scene::LateUpdateComponents() {
    size_t n = updateOrder_.size();
    for (size_t i = 0; i < n && i < updateOrder_.size(); ++i) {
        auto c = updateOrder_[i].lock();
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->LateUpdate();
    }
}

namespace {
void FindAll(Transform* t, const std::function<bool(SceneObject*)>& visit) {
    SceneObject* o = t->gameObject();
    if (o->IsDestroyed() || !o->activeSelf()) return;
    if (!visit(o)) return;
    for (Transform* ch : t->children()) FindAll(ch, visit);
}
}  // namespace

SceneObject* Scene::FindWithTag(const std::string& tag) const {
    SceneObject* found = nullptr;
    for (Transform* r : roots_) {
        FindAll(r, [&](SceneObject* o) {
            if (!found && o->tag() == tag) found = o;
            return !found;
        });
        if (found) break;
    }
    return found;
}

std::vector<SceneObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (Transform* r : roots_)
        FindAll(r, [&](SceneObject* o) {
            if (o->tag() == tag) out.push_back(o);
            return true;
        });
    return out;
}

SceneObject* Scene::Find(const std::string& name) const {
    SceneObject* found = nullptr;
    for (Transform* r : roots_) {
        FindAll(r, [&](SceneObject* o) {
            if (!found && o->name() == name) found = o;
            return !found;
        });
        if (found) break;
    }
    return found;
}

}  // namespace fw
