/*
 * Opens the level's exit when the character may leave, and later asks the host for the level
 * complete window. Contacts arrive through the TriggerProxy, pass the checks in OnEnterGOEvent and
 * lead to OpenDoor plus a message; CloseDoor is a separate call that starts the delayed window.
 * isOpen limits this to one opening until SetData clears it.
 */
#include "game/objects/EndDoorView.h"

#include "game/objects/PopFx.h"

#include <memory>

#include "engine/log/Log.h"
#include "game/frame/Send.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

EndDoorView::EndDoorView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    Tran = o->transform();
    trigger = fw::Handle<TriggerProxy>(o->GetComponent<TriggerProxy>());
    animator = fw::Handle<fw::Animator>(o->GetComponent<fw::Animator>());
    fx = fw::Handle<fw::ParticleSystem>(Util::GetChildControl<fw::ParticleSystem>(o, "fx_Confetti"));
    if (fw::Transform* s = o->transform()->Find("keySign"))
        sign = fw::Handle<fw::SceneObject>(s->gameObject());
    // Listening to staying contacts, not just entering ones, lets the door open for a character
    // who becomes eligible while already standing in the doorway.
    if (TriggerProxy* tp = trigger.Get())
        tp->StayGO.Add(this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); });
    else
        fw::Log::ErrorF("EndDoorView: {} has no TriggerProxy; the exit door never opens", o->name());
    if (!animator) fw::Log::ErrorF("EndDoorView: {} has no Animator", o->name());
    if (!fx) fw::Log::ErrorF("EndDoorView: {} has no \"fx_Confetti\" ParticleSystem", o->name());
}

EndDoorView::~EndDoorView() {
    // The subscribed lambda captures this, so it must not outlast the view.
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

void EndDoorView::SetData() {
    isOpen = false;
    if (fw::SceneObject* s = sign.Get()) s->SetActive(true);
}

void EndDoorView::ClearData() {}

void EndDoorView::OnEnterGOEvent(fw::SceneObject* item) {
    if (isOpen) return;
    if (!item || !item->CompareTag("Player")) return;
    if (!host_ || !host_->CanOpenEndDoor()) return;
    // Set before the effects and the message, so any further contact returns at the first check.
    isOpen = true;
    OpenDoor();
    Send::SendMsg(SendType::OpenDoor);
}

void EndDoorView::OpenDoor() {
    if (fw::Animator* a = animator.Get()) a->Play("DoorOpen", 0, 0);
    if (fw::ParticleSystem* p = fx.Get()) p->Play();
    if (fw::SceneObject* s = sign.Get()) s->SetActive(false);
    // Sparkles in the doorway, where the character walks in.
    if (fw::Transform* t = Tran.get()) PopFx::Play(t->position() + fw::Vector3::up() * kSparkleHeight);
}

void EndDoorView::CloseDoor() {
    if (fw::Animator* a = animator.Get()) a->Play("DoorClose", 0, 0);
    if (fw::ParticleSystem* p = fx.Get()) p->Stop();
    // The window belongs to this level: a level left within the delay opens nothing.
    std::weak_ptr<ObjectView> alive = weak_from_this();
    const bool owned = !alive.expired();
    // The lambda captures no this: the host and the reward bounds are static, and the weak pointer
    // alone tells whether the view still exists.
    ToolMgr::Instance().Timer(kWindowDelay, [alive, owned] {
        if (owned && alive.expired()) return;
        const int gold = ToolMgr::Instance().RangeWithMax(minGold, maxGold);
        fw::Log::InfoF("EndDoorView: the level complete window opens with {} coins", gold);
        if (host_) host_->OpenEndWindow(gold);
    });
}

fw::Vector3 EndDoorView::TargetPos() const {
    fw::Transform* t = Tran.get();
    if (!t) return fw::Vector3::zero();
    // Forward looks into the room, so subtracting it leads out of it: a door at z = 10 facing -z
    // gives z = 10.7.
    return t->position() - t->forward() * kTargetDepth;
}
