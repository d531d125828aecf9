/*
 * Drives one pooled coin from launch to recycling by chaining two tweened moves. SetData comes
 * first, since it fetches the image, resets canCollect and activates the object; then Spawn bursts
 * the coin outward, or Fly skips the burst. Both end in Collect, whose move finishes in ClearData.
 * canCollect gates Collect.
 */
#include "game/ui/main/FxCoinProxy.h"

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/frame/ObjectPool.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

void FxCoinProxy::SetData(const std::string& iconStr) {
    imgCoin = Util::GetChildControl<fw::Image>(gameObject(), "imgIcon");
    Util::SetSprite(imgCoin, iconStr, "UI", false);
    canCollect = false;
    gameObject()->SetActive(true);
}

void FxCoinProxy::Place(const fw::Vector3& spawn, const fw::Vector3& target, float radius, float size) {
    transform()->SetPosition(spawn);
    spawnPos = spawn;
    targetPos = target;
    transform()->SetLocalScale({size, size, size});
    const int angle = ToolMgr::Instance().RangeWithMax(0, 360);
    // With radius 0, as Fly passes, the start point of the turn is spawn itself, so flyPos equals
    // spawn whatever the angle.
    flyPos = ToolMgr::GetRotPos(spawn + fw::Vector3(0, radius, 0), spawn, float(angle), false);
}

void FxCoinProxy::Spawn(const fw::Vector3& spawn, const fw::Vector3& target, float radius, float size) {
    Place(spawn, target, radius, size);
    tweener.Kill();
    // The tween can outlast the component, so the callback goes through a handle and does nothing
    // once the coin is gone.
    fw::Handle<FxCoinProxy> self(this);
    tweener = fw::TweenManager::Current().Move(transform(), flyPos, 0.5f).OnComplete([self] {
        if (FxCoinProxy* c = self.Get()) {
            c->canCollect = true;
            c->Collect();
        }
    });
}

void FxCoinProxy::Fly(const fw::Vector3& spawn, const fw::Vector3& target, float size) {
    Place(spawn, target, 0, size);
    canCollect = true;
    Collect();
}

void FxCoinProxy::Collect() {
    if (!canCollect) return;
    // Cleared before the flight starts, so a pointer entering the coin in mid-flight cannot
    // restart the one-second move.
    canCollect = false;
    tweener.Kill();
    fw::Handle<FxCoinProxy> self(this);
    tweener = fw::TweenManager::Current().Move(transform(), targetPos, 1.0f).OnComplete([self] {
        if (FxCoinProxy* c = self.Get()) c->ClearData();
    });
}

void FxCoinProxy::PointerEnter(const fw::PointerEventData&) {
    Collect();
}

void FxCoinProxy::ClearData() {
    tweener.Kill();
    tweener = {};
    // The pool deactivates it; it waits under the system canvas for the next launch.
    ObjectPool::Instance().Recycle(gameObject(), false);
}
