/*
 * Borrows a pooled effect, plays it at a point and sets a timer that hands it back.
 */
#include "game/objects/PopFx.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/ObjectPool.h"
#include "game/util/ToolMgr.h"

bool PopFx::Play(const fw::Vector3& at) {
    ObjectPool& pool = ObjectPool::Instance();
    fw::SceneObject* fx = pool.Get("Particle", kName, false);
    if (!fx) return false;
    fx->transform()->SetPosition(at);
    if (auto* ps = fx->GetComponentInChildren<fw::ParticleSystem>()) ps->Play();
    // The timer holds a handle, not the raw pointer, so an effect destroyed before the second is
    // up is skipped.
    fw::Handle<fw::SceneObject> handle(fx);
    ToolMgr::Instance().Timer(kSeconds, [handle] {
        if (fw::SceneObject* o = handle.Get()) ObjectPool::Instance().Recycle(o, false);
    });
    return true;
}
