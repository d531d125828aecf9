/*
 * Reports the character's touch on a gift box as a message and leaves the taking to the receiver,
 * which gets this view as the argument.
 */
#include "game/objects/GiftView.h"

#include "game/frame/Send.h"

GiftView::GiftView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    Tran = o->transform();
    trigger = fw::Handle<TriggerProxy>(TriggerProxy::SubscribeEnter(
        o, this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); }, "GiftView",
        "the gift cannot be taken"));
}

GiftView::~GiftView() {
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

void GiftView::SetData() {
    Tran.SetActive(true);
}

void GiftView::ClearData() {
    Tran.SetActive(false);
    // SetData shows the object but does not subscribe again; only the constructor does.
    if (TriggerProxy* tp = trigger.Get()) tp->EnterGO.Remove(this);
}

void GiftView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item || !item->CompareTag("Player")) return;
    Send::SendMsg(SendType::PickUpGift, {this});
}
