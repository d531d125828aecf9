/*
 * Owns the scene's objects and drives their lifetime and per-frame hooks. Registering a component
 * gives it a growing order number; enabling one puts it in the update and late lists, sorted by
 * that number, which the two passes walk with a member cursor so that hooks may insert while a
 * pass runs. Destruction has two stages: the hooks run and ownership moves to a graveyard at once,
 * then FlushDestroyed unlists and releases what is there. FlushDestroyed belongs after the passes,
 * as it does nothing while one is running.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <functional>

namespace fw {

Scene::Scene() = default;

Scene::~Scene() {
    // Hooks may call back into the scene, so they run here while its lists still exist.
    DestroyAll();
}

// A null or destroyed parent makes the object a root. The returned pointer and the tree's pointer
// to its transform stay valid when objects_ grows, because the object itself sits on the heap.
SceneObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    auto o = std::make_shared<SceneObject>(this, name);
    SceneObject* raw = o.get();
    objects_.push_back(std::move(o));
    if (parent && !parent->gameObject()->IsDestroyed()) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        // The cached flag starts out true; under an inactive parent this turns it false before a
        // component can be attached.
        raw->RefreshHierarchyActive();
    } else {
        roots_.push_back(&raw->transform_);
    }
    return raw;
}

void Scene::RegisterComponent(const std::shared_ptr<Component>& c) {
    // Orders only grow, so creationOrder_ stays sorted without any search, and a pass can tell a
    // newcomer by its number.
    c->order_ = nextOrder_++;
    creationOrder_.push_back(c.get());
}

// Keeps the list sorted: with orders 2, 5, 9 a new 5 goes in at index 2.
void Scene::Insert(std::vector<Listed>& list, Component* c, size_t& cursor, bool running) {
    // After any entry of the same order: a dropped entry of this component may still stand there.
    auto it = std::upper_bound(list.begin(), list.end(), c->order_,
                               [](std::uint64_t order, const Listed& e) { return order < e.order; });
    // With the cursor at 3, an insert at 3 pushes the current entry to 4 and the cursor must
    // follow, or that entry would be visited twice. An insert at 4 leaves the cursor alone.
    const size_t at = static_cast<size_t>(it - list.begin());
    list.insert(it, Listed{c->order_, c});
    // A running pass keeps its place: an entry before it is seen next frame, one after it now.
    if (running && at <= cursor) ++cursor;
}

void Scene::ListForUpdates(Component* c) {
    // An unstarted component is listed even without Update, since Start is called from the update
    // pass. The inUpdateList_ flag keeps a component that is disabled and enabled again between
    // passes from being listed twice.
    if ((c->hasUpdate_ || !c->started_) && !c->inUpdateList_) {
        c->inUpdateList_ = true;
        Insert(updateList_, c, updateCursor_, updating_);
    }
    if (c->hasLateUpdate_ && !c->inLateList_) {
        c->inLateList_ = true;
        Insert(lateList_, c, lateCursor_, lateUpdating_);
    }
}

void Scene::DestroyRecursive(SceneObject* o) {
    if (o->destroyed_) return;
    // Children first, so a parent's OnDestroy sees them gone.
    auto kids = o->transform_.children_;
    for (Transform* t : kids) DestroyRecursive(t->gameObject());
    // Two loops, so the OnDisable calls of this object's components come before their OnDestroy
    // calls. The copy shares ownership and lets a hook change components_ meanwhile.
    auto comps = o->components_;
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        if (c->enableHookActive_) {
            // Cleared before the call, so a nested disable or destroy does not run OnDisable
            // again.
            c->enableHookActive_ = false;
            c->OnDisable();
        }
    }
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        // Set before OnDestroy, so destroying the component again from its own hook returns early.
        // One that never awoke gets no OnDestroy.
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
    }
    o->destroyed_ = true;
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->destroyed_) return;
    anyDestroyed_ = true;
    // The hooks run while the object is still linked to its parent and owned by objects_.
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
        // A hook may have called Destroy on this object before it was marked; that nested call has
        // then moved it already and it is not found here.
        if (it != objects_.end()) {
            graveyard_.push_back(std::move(*it));
            objects_.erase(it);
        }
    }
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    anyDestroyed_ = true;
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
    // Copied because Destroy edits roots_. The last root goes first.
    auto roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) Destroy((*it)->gameObject());
    FlushDestroyed();
}

void Scene::FlushDestroyed() {
    // A pass in progress holds raw pointers into the lists: the next call frees them.
    if (!anyDestroyed_ || updating_ || lateUpdating_) return;
    anyDestroyed_ = false;
    // Unlist every destroyed component before any is freed.
    auto gone = [](const Listed& e) { return !e.c || e.c->destroyed_; };
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), gone), updateList_.end());
    lateList_.erase(std::remove_if(lateList_.begin(), lateList_.end(), gone), lateList_.end());
    creationOrder_.erase(std::remove_if(creationOrder_.begin(), creationOrder_.end(),
                                        [](const Component* c) { return c->destroyed_; }),
                         creationOrder_.end());
    // Destroyed components stay in their object's list until here.
    for (auto& o : objects_) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
    }
    // Comes last, because the lists pruned above hold raw pointers to components that these
    // objects own.
    graveyard_.clear();
}

namespace {

/// Takes out the entries a pass emptied (null component), keeping the others' order.
template <typename List>
void RemoveDropped(List& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& l) { return !l.c; }), list.end());
}

}  // namespace

void Scene::UpdateComponents() {
    // Components made during this pass have a later order and wait for the next frame.
    const std::uint64_t limit = nextOrder_;
    bool dropped = false;
    auto drop = [&] {
        // Empties the slot instead of erasing it, so the cursor and later indices hold until the
        // pass ends. Clearing the flag lets a later enable list the component afresh.
        Component* c = updateList_[updateCursor_].c;
        c->inUpdateList_ = false;
        updateList_[updateCursor_].c = nullptr;
        dropped = true;
    };
    updating_ = true;
    for (updateCursor_ = 0; updateCursor_ < updateList_.size(); ++updateCursor_) {
        // Copied because hooks can insert and so reallocate the list; afterwards the slot is read
        // again through the cursor, which Insert has moved along with it.
        const Listed e = updateList_[updateCursor_];
        if (e.order >= limit) break;
        Component* c = e.c;
        if (!c) continue;
        if (!c->isActiveAndEnabled()) {
            drop();
            continue;
        }
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            // Start may have disabled or destroyed its own component, which must then get no
            // Update.
            if (!c->isActiveAndEnabled()) {
                if (updateList_[updateCursor_].c == c) drop();
                continue;
            }
        }
        c->Update();
        // The flag is read after the call, so a component without Update still passes through here
        // once before it leaves the list.
        if (!c->hasUpdate_ && updateList_[updateCursor_].c == c) drop();
    }
    updating_ = false;
    if (dropped) RemoveDropped(updateList_);
}

void Scene::LateUpdateComponents() {
    const std::uint64_t limit = nextOrder_;
    bool dropped = false;
    auto drop = [&] {
        Component* c = lateList_[lateCursor_].c;
        c->inLateList_ = false;
        lateList_[lateCursor_].c = nullptr;
        dropped = true;
    };
    lateUpdating_ = true;
    for (lateCursor_ = 0; lateCursor_ < lateList_.size(); ++lateCursor_) {
        const Listed e = lateList_[lateCursor_];
        if (e.order >= limit) break;
        Component* c = e.c;
        if (!c) continue;
        if (!c->isActiveAndEnabled()) {
            drop();
            continue;
        }
        // Not started yet, for example when enabled after the update pass had gone by: it stays
        // listed and waits until that pass has run its Start.
        if (!c->started_) continue;
        c->LateUpdate();
        if (!c->hasLateUpdate_ && lateList_[lateCursor_].c == c) drop();
    }
    lateUpdating_ = false;
    if (dropped) RemoveDropped(lateList_);
}

namespace {
// A false from visit only skips the children of that object; its siblings are still visited, so a
// caller that wants one match must remember it has it. An inactive object hides its whole subtree.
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
            // Goes on below a match, so tagged objects nested in tagged ones are found too.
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
