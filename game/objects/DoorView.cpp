/*
 * Decides when a doorway takes the character in, and supplies the points and hand-overs used on
 * the way through. SetData derives lock, colour and kind from the object's name and direction;
 * OnEnterGOEvent then checks that state on a contact and sends MoveToDoor. The linked button
 * changes isLock through OpenDoor and CloseDoor. After the message, Player2dActive or ElevatorOn
 * passes the character's state on to the flat figure or the elevator.
 */
#include "game/objects/DoorView.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "game/frame/Send.h"

namespace {

/// The direct child `name` of `o`; an error line naming the door when it is missing.
fw::Transform* DirectChild(fw::SceneObject* o, const char* name) {
    // Only direct children are searched and the first match wins; a deeper object of the same name
    // is not found.
    for (fw::Transform* c : o->transform()->children())
        if (c->gameObject()->name() == name) return c;
    fw::Log::ErrorF("DoorView: {} has no child \"{}\"", o->name(), name);
    return nullptr;
}

}  // namespace

DoorView::DoorView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    Tran = o->transform();
    triggerTran = DirectChild(o, "trigger2D");
    centrelPoint = DirectChild(o, "centrelPoint");
    outTran = DirectChild(o, "outPoint");
    trigger_1 = fw::Handle<TriggerProxy>(TriggerProxy::SubscribeEnter(
        o, this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); }, "DoorView",
        "the door never takes the character in"));
}

DoorView::~DoorView() {
    if (TriggerProxy* tp = trigger_1.Get()) tp->RemoveAll(this);
}

void DoorView::SetData(FlatFigure* player) {
    if (!player2DView) player2DView = player;
    SetDoor();
    SetColorType();
    // This overwrites doorType with Plane or Commom, so an elevator's
    // SetDoorType(DoorType::Elevator) has to come after SetData to last.
    SetDoorType();
}

void DoorView::SetDoor() {
    fw::SceneObject* o = go.Get();
    if (!o) return;
    isLock = o->name().find("Lock") != std::string::npos;
    // An unlocked door leaves here with no animator, and Reset relies on that to tell which doors
    // to lock again.
    if (!isLock) return;
    for (fw::Transform* c : o->transform()->children())
        if (c->gameObject()->name() == "Laser")
            animator = fw::Handle<fw::Animator>(c->gameObject()->GetComponent<fw::Animator>());
    if (!animator)
        fw::Log::ErrorF(
            "DoorView: locked door {} has no \"Laser\" Animator; it stays locked until its button opens it",
            o->name());
}

ColorType DoorView::ColorOf(const std::string& name, ColorType start) {
    // Each test overwrites the last, so the order R, Y, C gives C the last word.
    ColorType c = start;
    // Any capital counts, wherever it stands: "DoorLockR" is Red, but a name such as "DoorCopy" is
    // Cyan because of its "C". The lower-case "r" in "Door" does not match.
    if (name.find('R') != std::string::npos) c = ColorType::Red;
    if (name.find('Y') != std::string::npos) c = ColorType::Yellow;
    if (name.find('C') != std::string::npos) c = ColorType::Cyan;
    return c;
}

void DoorView::SetColorType() {
    // The present colour is the starting value, so a name without a colour letter leaves colorType
    // unchanged.
    if (fw::SceneObject* o = go.Get()) colorType = ColorOf(o->name(), colorType);
}

DoorType DoorView::TypeOf(const fw::Vector3& forward) {
    // For a unit vector, y = 0.9 is a tilt of about 26 degrees from straight up, and the bound
    // above 1 absorbs rounding. A forward pointing down (y = -1) gives Commom.
    return forward.y >= 0.9f && forward.y <= 1.1f ? DoorType::Plane : DoorType::Commom;
}

void DoorView::SetDoorType() {
    if (fw::Transform* t = Tran.get()) doorType = TypeOf(t->forward());
}

void DoorView::OpenDoor() {
    if (fw::Animator* a = animator.Get()) a->Play("laserClose", 0, 0);
    // The lock drops at once, without waiting for the laser's animation to finish.
    isLock = false;
}

void DoorView::CloseDoor() {
    if (fw::Animator* a = animator.Get()) a->Play("laserActiveIdle", 0, 0);
    isLock = true;
}

void DoorView::Reset() {
    fw::Animator* a = animator.Get();
    // Without an animator isLock is left alone, so a plain door is not locked by a restart.
    if (!a) return;
    a->Play("laserActiveIdle", 0, 0);
    isLock = true;
}

void DoorView::ClearData() {
    Reset();
    if (TriggerProxy* tp = trigger_1.Get()) tp->EnterGO.Remove(this);
}

void DoorView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item || !item->CompareTag("Player")) return;
    // A contact that fails a check is dropped, not remembered: unlocking the door later does not
    // send the message until a new contact starts.
    if (!host_ || !host_->PlayerHasControl()) return;
    if (isLock) return;
    // A hatch takes only a character that walks onto it, not one that stands on it.
    if (doorType == DoorType::Plane && host_->PlayerVelocityIsZero()) return;
    Send::SendMsg(SendType::MoveToDoor, {this});
}

void DoorView::Player2dActive(State state) {
    if (player2DView)
        player2DView->Player2dActive(state);
    else
        fw::Log::ErrorF("DoorView: {} has no flat figure to take over",
                        go.Get() ? go.Get()->name() : "<gone>");
}

void DoorView::ElevatorOn(State state) {
    // Both are needed: the owner can be set while the hook is still null, and calling a null
    // function pointer would crash.
    if (!elevatorView || !ElevatorOnHook) {
        fw::Log::ErrorF("DoorView: {} has no elevator to ride", go.Get() ? go.Get()->name() : "<gone>");
        return;
    }
    ElevatorOnHook(elevatorView, this, state);
}

fw::Vector3 DoorView::Position() const {
    fw::Transform* t = Tran.get();
    return t ? t->position() : fw::Vector3::zero();
}

fw::Vector3 DoorView::DoorBackPos() const {
    fw::Transform* t = Tran.get();
    if (!t) return fw::Vector3::zero();
    // For a door at (0, 0, 5) facing (0, 0, -1) this gives (0, 0.02, 5.7). For a hatch facing up,
    // "behind" means below: 0.68 under the door.
    return t->position() - t->forward() * kBackDistance + fw::Vector3::up() * kRaise;
}

fw::Vector3 DoorView::DoorForwardPos() const {
    fw::Transform* t = Tran.get();
    if (!t) return fw::Vector3::zero();
    // The same door gives (0, 0.02, 4), while a hatch gives a point 1.02 above itself.
    return t->position() + t->forward() * kForwardDistance + fw::Vector3::up() * kRaise;
}

fw::Vector3 DoorView::SidePos() const {
    fw::Transform* t = outTran.get();
    return t ? t->position() : Position();
}

fw::Vector3 DoorView::CentrePos() const {
    fw::Transform* t = centrelPoint.get();
    return t ? t->position() : Position();
}
