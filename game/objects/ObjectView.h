#pragma once
// The base of the level object views that other objects keep references to across frames (the
// character holds the key and crate it last picked up; messages carry views). A view is owned by
// one std::shared_ptr (its level's SceneView, or the character for its own items); everyone else
// holds an fw::Handle to it, which reads null once the owner has dropped the view, so a level that
// has just been released is never reached through a stale pointer.
//
//     fw::Handle<KeyView> key(keyViewPointer);   // empty for a view not owned by a shared_ptr
//     if (KeyView* k = key.Get()) k->ClearData();

#include <memory>

class ObjectView : public std::enable_shared_from_this<ObjectView> {
  public:
    ObjectView() = default;
    virtual ~ObjectView() = default;
    ObjectView(const ObjectView&) = delete;
    ObjectView& operator=(const ObjectView&) = delete;

    /// The owning pointer of this view; null when the view is not owned by a shared_ptr (a
    /// handle made from it is then empty). Used by fw::Handle.
    std::shared_ptr<ObjectView> SharedFromThis() { return weak_from_this().lock(); }
};

/// fw::Handle's test for a destroyed target, found by argument-dependent lookup: a view is gone
/// exactly when its owner dropped it, which the handle's weak reference already tells.
inline bool IsMarkedDestroyed(const ObjectView*) {
    return false;
}
