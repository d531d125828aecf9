/*
 * Runs a lift: it gathers the doors, buttons and fences under one object, then moves a platform
 * and the camera from the entered door to another. SetRider has to come before SetData, because
 * the doors receive the rider while they are being built. A ride comes in through the static hook
 * and runs in ElevatorOn; the end of the platform's tween has the rider send the character out at
 * the destination. Reset, ClearData, the destructor and a new ride all go through StopRide, whose
 * serial number turns the ending of an earlier ride into a no-op.
 */
#include "game/objects/ElevatorView.h"

#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/objects/MatchColours.h"
#include "game/util/ToolMgr.h"

ElevatorView::ElevatorView(fw::SceneObject* o) : go(o), Tran(o->transform()) {
    if (fw::Transform* t = o->transform()->Find("transport")) {
        sportTran = t;
        sportLocal_ = t->localPosition();
    } else {
        fw::Log::ErrorF("ElevatorView: {} has no \"transport\" child; its rides end at once", o->name());
    }
    // The hook is static and shared by every elevator. OnHook gets the elevator as an argument, so
    // each construction can install the same function.
    DoorView::ElevatorOnHook = &ElevatorView::OnHook;
}

ElevatorView::~ElevatorView() {
    StopRide();
}

void ElevatorView::OnHook(ElevatorView* elevator, DoorView* door, State state) {
    if (elevator) elevator->ElevatorOn(door, state);
}

void ElevatorView::SetRider(std::shared_ptr<FlatFigure> rider) {
    if (!player2DView) player2DView = std::move(rider);
}

void ElevatorView::SetData() {
    InitItem();
}

void ElevatorView::InitItem() {
    // The flag is set before any work, so a second call cannot append the same children to the
    // lists again.
    if (assembled_) return;
    assembled_ = true;
    fw::SceneObject* lift = go.Get();
    if (!lift) return;
    if (player2DView) {
        player2DView->Show();
        player2DView->SetSkin();
        player2DView->HindItems();
    } else {
        fw::Log::ErrorF("ElevatorView: {} has no rider; its rides carry nothing to the other door",
                        lift->name());
    }
    for (fw::SceneObject* child : ToolMgr::FindAllFirstChild(lift)) {
        if (child->CompareTag("Door")) {
            auto door = std::make_shared<DoorView>(child);
            door->SetData(player2DView.get());
            door->SetDoorType(DoorType::Elevator);
            door->SetElevator(this);
            doorViews.push_back(std::move(door));
        } else if (child->CompareTag("Button")) {
            auto btn = std::make_shared<ButtonView>(child);
            btn->SetType();
            btn->Reset();
            btnViews.push_back(std::move(btn));
        } else if (child->CompareTag("Fence")) {
            auto fence = std::make_shared<FenceView>(child);
            fence->SetType();
            fenceViews.push_back(std::move(fence));
        }
    }
    if (doorViews.empty())
        fw::Log::ErrorF("ElevatorView: {} has no child tagged \"Door\"; it cannot be entered", lift->name());
    sportTran.SetActive(false);
    Match();
}

void ElevatorView::Match() {
    std::vector<ButtonView*> buttons;
    std::vector<FenceView*> fences;
    std::vector<DoorView*> doors;
    for (const auto& b : btnViews) buttons.push_back(b.get());
    for (const auto& f : fenceViews) fences.push_back(f.get());
    for (const auto& d : doorViews) doors.push_back(d.get());
    MatchColours(buttons, fences, doors);
}

void ElevatorView::StopRide() {
    // An arrival compares its captured number with serial_: a ride started at 5 is dropped once
    // this makes it 6, even if its callback still runs.
    ++serial_;
    sportTween_.Kill();
    cameraTween_.Kill();
    sportTween_ = {};
    cameraTween_ = {};
}

void ElevatorView::Reset() {
    StopRide();
    // Written back after the tween is stopped, since a running ride would move the platform away
    // again.
    if (fw::Transform* t = sportTran.get()) t->SetLocalPosition(sportLocal_);
    sportTran.SetActive(false);
    for (const auto& door : doorViews) door->Reset();
    for (const auto& btn : btnViews) btn->Reset();
    for (const auto& fence : fenceViews) fence->Reset();
}

void ElevatorView::ClearData() {
    // Reset walks the lists, so it must run before they are emptied. The doors were given the
    // rider as a bare pointer, so they leave the list before player2DView is released.
    Reset();
    for (const auto& btn : btnViews) btn->ClearData();
    for (const auto& door : doorViews) door->ClearData();
    if (player2DView) player2DView->ClearData();
    doorViews.clear();
    btnViews.clear();
    fenceViews.clear();
    player2DView.reset();
}

DoorView* ElevatorView::Destination(DoorView* door) const {
    // With doors A, B, C in child order, a ride from A ends at B, while rides from B and from C
    // both end at A.
    for (const auto& d : doorViews)
        if (d.get() != door) return d.get();
    return door;
}

void ElevatorView::ElevatorOn(DoorView* door, State state) {
    if (!door) return;
    StopRide();
    if (player2DView) player2DView->StateSync(state);
    DoorView* dest = Destination(door);
    fw::SceneObject* lift = go.Get();
    fw::Log::InfoF("ElevatorView: {} rides from {} to {}", lift ? lift->name() : std::string("<gone>"),
                   BusArgName(*door), BusArgName(*dest));
    // A door without a trigger point falls back to its own transform. If the destination has
    // neither, the ride ends where it starts.
    fw::Transform* from = door->triggerTran ? door->triggerTran.get() : door->Tran.get();
    fw::Transform* to = dest->triggerTran ? dest->triggerTran.get() : dest->Tran.get();
    const fw::Vector3 start = from ? from->position() : fw::Vector3::zero();
    const fw::Vector3 end = to ? to->position() : start;
    fw::TweenManager& tweens = fw::TweenManager::Current();
    // The camera rides along by the doors' difference in height. Following stays on: the tweens
    // run after the per-frame follow, so the ride's move is what shows, and the walk out of the
    // destination door is followed as soon as the ride ends.
    if (fw::Camera* cam = fw::Camera::main()) {
        fw::Transform* ct = cam->transform();
        fw::Transform* fromDoor = door->Tran.get();
        fw::Transform* toDoor = dest->Tran.get();
        // Doors at heights 1 and 4 give a rise of 3, so the camera climbs 1.5 units per second for
        // 2 seconds; a door that rides back to itself gives 0.
        const float rise =
            fromDoor && toDoor ? toDoor->position().y - fromDoor->position().y : end.y - start.y;
        cameraTween_ =
            tweens.Move(ct, ct->position() + fw::Vector3::up() * rise, kRideTime).SetEase(fw::Ease::Linear);
    }
    std::weak_ptr<ObjectView> alive = weak_from_this();
    const bool owned = !alive.expired();
    const int serial = serial_;
    auto arrive = [this, alive, owned, serial, dest] {
        // The lifetime test comes first, because reading serial_ on a destroyed view would be
        // invalid. It counts only if a shared_ptr owned the view at the start; otherwise the weak
        // pointer is empty from the outset.
        if ((owned && alive.expired()) || serial != serial_) return;
        sportTran.SetActive(false);
        sportTween_ = {};
        if (player2DView) player2DView->OutToDoor(dest);
    };
    fw::Transform* sport = sportTran.get();
    if (!sport) {
        arrive();
        return;
    }
    // Placed before it is shown, so the platform does not appear at its previous position.
    sport->SetPosition(start);
    sportTran.SetActive(true);
    sportTween_ = tweens.Move(sport, end, kRideTime).SetEase(fw::Ease::Linear).OnComplete(arrive);
}
