/*
 * Turns a touch by an object tagged "Player" into a PickUpItem message that carries this view, and
 * moves the key between its first parent and the pool root. PickUp puts back the parent and local
 * position that the constructor recorded, so the view has to be made while the key still sits in
 * its carried place.
 */
#include "game/objects/KeyView.h"

#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/objects/ItemType.h"

KeyView::KeyView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    fw::Transform* t = o->transform();
    Tran = t;
    originalParent = t->parent();
    originalPos = t->localPosition();
    trigger = fw::Handle<TriggerProxy>(TriggerProxy::SubscribeEnter(
        o, this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); }, "KeyView",
        "the key cannot be picked up"));
}

KeyView::~KeyView() {
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

void KeyView::SetData() {
    Reset();
}

void KeyView::Reset() {
    Tran.SetActive(true);
}

void KeyView::ClearData() {
    Tran.SetActive(false);
}

void KeyView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item || !item->CompareTag("Player")) return;
    Send::SendMsg(SendType::PickUpItem, {ItemType::Key, this});
}

void KeyView::PickUp() {
    fw::Transform* t = Tran.get();
    if (!t) return;
    t->gameObject()->SetActive(true);
    t->SetParent(originalParent.get(), true);
    // Comes after SetParent, which keeps the world pose and so rewrites the local position.
    t->SetLocalPosition(originalPos);
}

void KeyView::LayDowm(const fw::Vector3& forward) {
    fw::Transform* t = Tran.get();
    if (!t) return;
    t->SetParent(ObjectPool::Instance().PoolTrans(), true);
    const fw::Vector3 p = t->position();
    // With p = (2, 3, 5) and forward = (0, 0, 1) the key lands at (2, 1.33, 6).
    t->SetPosition({p.x + forward.x, p.y - kLayDownDrop, p.z + forward.z});
}
