#pragma once
// Pooled scene objects. Objects are handed out by name, made from their template
// ("Prefab/" + group + "/" + name) on first need and taken back deactivated for reuse, first in,
// first out. Every object handed out is named name + "(Clone)", which is also the key it is
// filed under when it comes back. The pool keeps no limit and destroys nothing.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Singleton.h"

class ObjectPool : public Singleton<ObjectPool> {
  public:
    /// Idle objects per pool key (object name + "(Clone)"), oldest first. Handles, because an
    /// idle object stays under its last parent and may be destroyed with it.
    std::map<std::string, std::deque<fw::Handle<fw::SceneObject>>> poolDic;
    /// Templates loaded so far, by object name alone (not by group).
    std::map<std::string, std::shared_ptr<const fw::Prefab>> GODic;
    /// The pool's root object "Pool" (its transform is PoolTrans()).
    fw::Handle<fw::SceneObject> poolTrans;

    /// Creates the root object "Pool", kept across scene loads. A second call keeps the first root.
    void Init();

    /// Hands out an active object named `name` + "(Clone)" under `parentTrans` (null: a scene
    /// root): the earliest recycled idle one, re-parented keeping its world pose, else a new one
    /// from the template ("Prefab/" + path + "/" + name, or "Prefab/" + name without a path)
    /// at the template's local pose. With `isResetPos` its local position and rotation become
    /// zero. Null, after "Failed Load_UIPrefab from <path>", when the template is missing.
    fw::SceneObject* GetGO(const std::optional<std::string>& path, const std::string& name,
                           fw::Transform* parentTrans, bool isResetPos);
    /// GetGO with a name given as a number (its decimal text).
    fw::SceneObject* GetGO(const std::optional<std::string>& path, int name, fw::Transform* parentTrans,
                           bool isResetPos);

    /// GetGO without a group path.
    fw::SceneObject* Get(const std::string& name, fw::Transform* parentTrans, bool isResetPos);
    /// GetGO without a group path, under the pool root.
    fw::SceneObject* Get(const std::string& name, bool isResetPos);
    /// GetGO with all four values.
    fw::SceneObject* Get(const std::string& path, const std::string& name, fw::Transform* parentTrans,
                         bool isResetPos);
    /// GetGO under the pool root.
    fw::SceneObject* Get(const std::string& path, const std::string& name, bool isResetPos);
    /// The four forms above with the name given as a number (its decimal text); null as GetGO.
    fw::SceneObject* Get(int name, fw::Transform* parentTrans, bool isResetPos);
    /// As Get(name, isResetPos) with a numeric name.
    fw::SceneObject* Get(int name, bool isResetPos);
    /// As Get(path, name, parentTrans, isResetPos) with a numeric name.
    fw::SceneObject* Get(const std::string& path, int name, fw::Transform* parentTrans, bool isResetPos);
    /// As Get(path, name, isResetPos) with a numeric name.
    fw::SceneObject* Get(const std::string& path, int name, bool isResetPos);

    /// Takes `o` back: files it under its current name, re-parents it under the pool root
    /// (keeping its world pose) when `isResetParent`, and deactivates it. Returns `o`; a null `o`
    /// is logged and ignored. An object must be recycled once per hand-out.
    fw::SceneObject* Recycle(fw::SceneObject* o, bool isResetParent);

    /// The pool root's transform; null before Init (or once the root was destroyed).
    fw::Transform* PoolTrans() const;
    /// Same as PoolTrans().
    fw::Transform* GetTrans() const { return PoolTrans(); }

  private:
    fw::SceneObject* TakeIdle(const std::string& key);
};
