/*
 * Hands out scene objects by name, reusing idle ones before building new ones. Each Get form ends
 * in the string version of GetGO, which asks TakeIdle for a live object and otherwise instantiates
 * the template held in GODic. Recycle files an object in poolDic under its current name, the one
 * GetGO gave it, so a later request finds it. Init has to come before the forms without a parent,
 * since PoolTrans is null until then and the object would become a scene root.
 */
#include "game/frame/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/frame/LocalAssetMgr.h"

void ObjectPool::Init() {
    if (poolTrans) return;
    fw::SceneObject* root = fw::Engine::Current().scene().CreateObject("Pool");
    root->DontDestroyOnLoad();
    poolTrans = fw::Handle<fw::SceneObject>(root);
}

fw::Transform* ObjectPool::PoolTrans() const {
    fw::SceneObject* o = poolTrans.Get();
    return o ? o->transform() : nullptr;
}

// Pops from the front until a handle still resolves, so dead entries are discarded on the way.
// Null means the key was never recycled or its queue ran out; the emptied queue stays in the map.
fw::SceneObject* ObjectPool::TakeIdle(const std::string& key) {
    auto it = poolDic.find(key);
    if (it == poolDic.end()) return nullptr;
    auto& idle = it->second;
    while (!idle.empty()) {
        fw::SceneObject* o = idle.front().Get();
        idle.pop_front();
        if (o) return o;
        // Destroyed while idle (with the parent it was left under): it cannot be handed out.
        fw::Log::WarningF("ObjectPool: an idle {} was destroyed; dropped from the pool", key);
    }
    return nullptr;
}

fw::SceneObject* ObjectPool::GetGO(const std::optional<std::string>& path, const std::string& name,
                                   fw::Transform* parentTrans, bool isResetPos) {
    // The numeric forms reach here as text, so 7 is filed under "7(Clone)".
    const std::string key = name + "(Clone)";
    fw::SceneObject* o = TakeIdle(key);
    if (o) {
        o->transform()->SetParent(parentTrans, true);
    } else {
        std::shared_ptr<const fw::Prefab> prefab;
        if (auto cached = GODic.find(name); cached != GODic.end()) {
            prefab = cached->second;
        } else {
            prefab = LocalAssetMgr::Instance().Load_Prefab(path ? *path + "/" + name : name);
            // A failed load is not cached, so the next request for the name tries again.
            if (!prefab) return nullptr;
            GODic[name] = prefab;
        }
        fw::Engine& engine = fw::Engine::Current();
        o = engine.resources().Instantiate(prefab.get(), engine.scene(), parentTrans);
        if (!o) {
            fw::Log::ErrorF("ObjectPool: template {} could not be built", prefab->path);
            return nullptr;
        }
    }
    // Recycle reads this name back as the pool key; an object renamed while in use would be filed
    // under the new name.
    o->SetName(key);
    // Runs after parenting, so the zero pose is relative to the new parent. Scale is left as it
    // was.
    if (isResetPos) {
        o->transform()->SetLocalPosition(fw::Vector3::zero());
        o->transform()->SetLocalRotation(fw::Quaternion::identity());
    }
    // Recycle left a reused object inactive; it wakes only once its parent, name and pose are set.
    o->SetActive(true);
    return o;
}

fw::SceneObject* ObjectPool::GetGO(const std::optional<std::string>& path, int name,
                                   fw::Transform* parentTrans, bool isResetPos) {
    return GetGO(path, std::to_string(name), parentTrans, isResetPos);
}

fw::SceneObject* ObjectPool::Get(const std::string& name, fw::Transform* parentTrans, bool isResetPos) {
    return GetGO(std::nullopt, name, parentTrans, isResetPos);
}

fw::SceneObject* ObjectPool::Get(const std::string& name, bool isResetPos) {
    return GetGO(std::nullopt, name, PoolTrans(), isResetPos);
}

fw::SceneObject* ObjectPool::Get(const std::string& path, const std::string& name, fw::Transform* parentTrans,
                                 bool isResetPos) {
    return GetGO(path, name, parentTrans, isResetPos);
}

fw::SceneObject* ObjectPool::Get(const std::string& path, const std::string& name, bool isResetPos) {
    return GetGO(path, name, PoolTrans(), isResetPos);
}

fw::SceneObject* ObjectPool::Get(int name, fw::Transform* parentTrans, bool isResetPos) {
    return GetGO(std::nullopt, name, parentTrans, isResetPos);
}

fw::SceneObject* ObjectPool::Get(int name, bool isResetPos) {
    return GetGO(std::nullopt, name, PoolTrans(), isResetPos);
}

fw::SceneObject* ObjectPool::Get(const std::string& path, int name, fw::Transform* parentTrans,
                                 bool isResetPos) {
    return GetGO(path, name, parentTrans, isResetPos);
}

fw::SceneObject* ObjectPool::Get(const std::string& path, int name, bool isResetPos) {
    return GetGO(path, name, PoolTrans(), isResetPos);
}

fw::SceneObject* ObjectPool::Recycle(fw::SceneObject* o, bool isResetParent) {
    if (!o || o->IsDestroyed()) {
        fw::Log::Error("ObjectPool: Recycle of a missing object ignored");
        return o;
    }
    // The first recycle under a name creates its queue. Adding at the back while TakeIdle takes
    // from the front gives the oldest object first.
    poolDic[o->name()].push_back(fw::Handle<fw::SceneObject>(o));
    if (isResetParent) o->transform()->SetParent(PoolTrans(), true);
    o->SetActive(false);
    return o;
}
