/*
 * Moves a crate between its authored place and the character's hands, with canPick deciding
 * whether a touch is reported. The constructor records the authored pose, SetData finds the solid
 * collider and arms the crate, PickUp disarms it, and Reset undoes PickUp. SetData has to run
 * before PickUp, or there is no collider handle to disable.
 */
#include "game/objects/CrateView.h"

#include "engine/log/Log.h"
#include "game/frame/Send.h"
#include "game/objects/ItemType.h"

CrateView::CrateView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    fw::Transform* t = o->transform();
    Tran = t;
    originalParent = t->parent();
    originalPos = t->localPosition();
    originalRot = t->localEulerAngles();
    trigger = fw::Handle<TriggerProxy>(TriggerProxy::SubscribeEnter(
        o, this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); }, "CrateView",
        "the crate cannot be picked up"));
}

CrateView::~CrateView() {
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

void CrateView::SetData() {
    canPick = true;
    SetCollider();
}

void CrateView::SetCollider() {
    fw::SceneObject* o = go.Get();
    if (!o) return;
    // Cleared first, so a repeated call that finds no solid collider does not keep an old one.
    collider = nullptr;
    for (fw::Collider* c : o->GetComponents<fw::Collider>())
        if (!c->isTrigger()) collider = fw::Handle<fw::Collider>(c);
    if (!collider) fw::Log::ErrorF("CrateView: {} has no solid collider", o->name());
}

void CrateView::Reset() {
    fw::Transform* t = Tran.get();
    if (!t) return;
    t->gameObject()->SetActive(true);
    t->SetParent(originalParent.get(), true);
    // Local position and rotation are written after the parent change, because they are relative
    // to originalParent and SetParent has just recomputed them to hold the world pose.
    t->SetLocalPosition(originalPos);
    t->SetLocalEulerAngles(originalRot);
    canPick = true;
    if (fw::Collider* c = collider.Get()) c->SetEnabled(true);
}

void CrateView::Show() {
    Tran.SetActive(true);
}

void CrateView::Hind() {
    Tran.SetActive(false);
}

void CrateView::ClearData() {
    Reset();
    if (TriggerProxy* tp = trigger.Get()) tp->EnterGO.Remove(this);
    // Hiding comes last because Reset activates the object. Reset also leaves canPick set, so it
    // is the removed subscription that keeps the crate silent.
    Tran.SetActive(false);
}

void CrateView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item || !item->CompareTag("Player") || !canPick) return;
    Send::SendMsg(SendType::PickUpItem, {ItemType::Crate, this});
}

void CrateView::PickUp(fw::Transform* carrier, fw::Transform* holder) {
    if (fw::Transform* t = Tran.get()) {
        t->gameObject()->SetActive(true);
        if (carrier && holder) {
            t->SetParent(carrier, true);
            // The holder's local position is reused as the crate's own, which puts the crate on
            // the holder only while the holder is a direct child of `carrier`.
            t->SetLocalPosition(holder->localPosition());
        } else {
            fw::Log::Error("CrateView: no character to carry the crate");
        }
    }
    if (fw::Collider* c = collider.Get()) c->SetEnabled(false);
    canPick = false;
}
