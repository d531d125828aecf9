/*
 * Links a button to a door, a fence or both. A character's contact only sends a request,
 * TryPickUpCrate or TryOpenDoor; the button itself changes when PressOn or BtnUp is called, and
 * both go through CutScene. That sends MoveToOffice, changes the button at once, switches the door
 * and fence after kChangeDelay and sends RecoverView after a further kRecoverDelay.
 */
#include "game/objects/ButtonView.h"

#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "game/frame/Send.h"
#include "game/objects/DoorView.h"
#include "game/objects/FenceView.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

ButtonView::ButtonView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    Tran = o->transform();
    animator = fw::Handle<fw::Animator>(o->GetComponent<fw::Animator>());
    if (fw::Transform* c = o->transform()->Find("Crate")) crateTran = c;
    trigger = fw::Handle<TriggerProxy>(TriggerProxy::SubscribeEnter(
        o, this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); }, "ButtonView",
        "it is never pressed"));
    if (!animator) fw::Log::ErrorF("ButtonView: {} has no Animator", o->name());
    if (!crateTran) fw::Log::ErrorF("ButtonView: {} has no \"Crate\" child", o->name());
}

ButtonView::~ButtonView() {
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

void ButtonView::SetData() {
    SetType();
    Reset();
}

void ButtonView::SetType() {
    if (fw::SceneObject* o = go.Get()) colorType = ColorOf(o->name(), colorType);
}

void ButtonView::Reset() {
    // Outdates a change still waiting in CutScene's timer: a press made at serial 3 then finds 4
    // and leaves the door and fence alone.
    ++serial_;
    crateTran.SetActive(false);
    Play("btnUp");
}

void ButtonView::ClearData() {
    Reset();
    if (TriggerProxy* tp = trigger.Get()) tp->EnterGO.Remove(this);
}

void ButtonView::SetDoor(DoorView* door) {
    doorView = fw::Handle<DoorView>(door);
}

void ButtonView::SetFence(FenceView* fence) {
    fenceView = fw::Handle<FenceView>(fence);
}

void ButtonView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item || !item->CompareTag("Player")) return;
    Send::SendMsg(isDown() ? SendType::TryPickUpCrate : SendType::TryOpenDoor, {this});
}

void ButtonView::PressOn(CrateView*) {
    CutScene(true);
}

void ButtonView::BtnUp() {
    CutScene(false);
}

// The door wins when both are linked; with neither available the result is the zero vector.
fw::Vector3 ButtonView::OfficePos() const {
    if (DoorView* d = doorView.Get())
        if (fw::Transform* t = d->Tran.get()) return t->position();
    if (FenceView* f = fenceView.Get())
        if (fw::Transform* t = f->Tran.get()) return t->position();
    return fw::Vector3::zero();
}

void ButtonView::CutScene(bool down) {
    Send::SendMsg(SendType::MoveToOffice, {OfficePos()});
    crateTran.SetActive(down);
    Play(down ? "btnPress" : "btnUp");
    // The change belongs to this press: a Reset (restart, teardown) or a dropped view cancels it.
    std::weak_ptr<ObjectView> alive = weak_from_this();
    const bool owned = !alive.expired();
    const int serial = serial_;
    ToolMgr::Instance().Timer(kChangeDelay, [this, alive, owned, serial, down] {
        // The expired test comes first so that serial_ is not read through a dropped view. A view
        // that no shared_ptr holds has an empty weak pointer from the start; owned is then false
        // and the serial alone decides.
        if (!(owned && alive.expired()) && serial == serial_) {
            const std::string name = go.Get() ? go.Get()->name() : std::string("<gone>");
            if (DoorView* d = doorView.Get()) {
                down ? d->OpenDoor() : d->CloseDoor();
                fw::Log::InfoF("ButtonView: {} {} {}", name, down ? "opens" : "locks", BusArgName(*d));
            }
            if (FenceView* f = fenceView.Get()) {
                down ? f->Close() : f->Activate();
                fw::SceneObject* fo = f->go.Get();
                fw::Log::InfoF("ButtonView: {} switches {} {}", name, down ? "off" : "on",
                               fo ? fo->name() : std::string("<gone>"));
            }
        }
        // Outside the check, so RecoverView still follows MoveToOffice when the change was
        // cancelled; the lambda captures nothing and needs no view.
        ToolMgr::Instance().Timer(kRecoverDelay, [] { Send::SendMsg(SendType::RecoverView); });
    });
}

void ButtonView::Play(const char* state) {
    if (fw::Animator* a = animator.Get()) a->Play(state, 0, 0);
}
