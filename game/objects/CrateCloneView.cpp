#include "game/objects/CrateCloneView.h"

#include "engine/log/Log.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/objects/ItemType.h"

CrateCloneView::CrateCloneView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    Tran = o->transform();
    trigger = fw::Handle<TriggerProxy>(o->GetComponent<TriggerProxy>());
    if (TriggerProxy* tp = trigger.Get())
        tp->EnterGO.Add(this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); });
    else
        fw::Log::ErrorF("CrateCloneView: {} has no TriggerProxy; the crate cannot be picked up", o->name());
}

CrateCloneView::~CrateCloneView() {
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

void CrateCloneView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item || !item->CompareTag("Player")) return;
    Send::SendMsg(SendType::PickUpItem, {ItemType::CrateClone, this});
}

void CrateCloneView::LayDowm(fw::Transform* holder, const fw::Vector3& forward) {
    fw::Transform* t = Tran.get();
    if (!t) return;
    t->gameObject()->SetActive(true);
    if (!holder) {
        fw::Log::Error("CrateCloneView: no character to lay the crate down from");
        return;
    }
    const fw::Vector3 h = holder->position();
    t->SetPosition({h.x + forward.x, h.y - kLayDownDrop, h.z + forward.z});
}

void CrateCloneView::ClearData() {
    // Twice would hand the same pooled object out twice.
    if (cleared_) return;
    cleared_ = true;
    if (TriggerProxy* tp = trigger.Get()) tp->EnterGO.Remove(this);
    if (fw::SceneObject* o = go.Get()) ObjectPool::Instance().Recycle(o, false);
}
