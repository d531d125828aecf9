/*
 * Turns an animal's trigger contacts into an attack on the character. The constructor records the
 * authored pose and subscribes; a contact tagged "Player" sets target, runs Attack and then sends
 * AcrossAnimal. The subscription is made only in the constructor, so after ClearData the view no
 * longer reacts to contacts, even if it is shown again.
 */
#include "game/objects/AnimalView.h"

#include "engine/log/Log.h"
#include "game/frame/Send.h"
#include "game/util/Util.h"

AnimalView::AnimalView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    fw::Transform* t = o->transform();
    Tran = t;
    originalParent = t->parent();
    originalPos = t->localPosition();
    originalRot = t->localEulerAngles();
    animator = fw::Handle<fw::Animator>(Util::GetChildControl<fw::Animator>(o, "Animal"));
    trigger = fw::Handle<TriggerProxy>(TriggerProxy::SubscribeEnter(
        o, this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); }, "AnimalView", "it never attacks"));
    if (!animator) fw::Log::ErrorF("AnimalView: {} has no \"Animal\" child with an Animator", o->name());
}

AnimalView::~AnimalView() {
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

void AnimalView::SetData() {
    Show();
}

void AnimalView::Show() {
    Tran.SetActive(true);
}

void AnimalView::Hind() {
    Tran.SetActive(false);
}

void AnimalView::Reset() {
    fw::Transform* t = Tran.get();
    if (!t) return;
    t->gameObject()->SetActive(true);
    // The parent goes first: the local position and angles written next are relative to it.
    t->SetParent(originalParent.get(), true);
    t->SetLocalPosition(originalPos);
    t->SetLocalEulerAngles(originalRot);
}

void AnimalView::ClearData() {
    Reset();
    if (TriggerProxy* tp = trigger.Get()) tp->EnterGO.Remove(this);
    // Hiding comes last, because Reset has just made the object active again.
    Hind();
}

void AnimalView::Attack() {
    fw::Transform* t = Tran.get();
    fw::Transform* player = target.get();
    if (t && player) {
        t->LookAt(player->position());
        // LookAt also pitches toward a higher or lower player; angles of (20, 135, 0) become (0,
        // 135, 0), which keeps the animal upright.
        t->SetEulerAngles({0, t->eulerAngles().y, 0});
    }
    if (fw::Animator* a = animator.Get()) a->Play("Attack", 0, 0);
}

void AnimalView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item || !item->CompareTag("Player")) return;
    target = item->transform();
    Attack();
    Send::SendMsg(SendType::AcrossAnimal, {this});
}
