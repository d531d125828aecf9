// PlayerView: the door passages (into a wall plane or a hatch and back out, into an elevator),
// the walk into the opened exit door, the exit door's test, and what the character carries
// across a door.
//
// Every tween and timer of a passage is tracked (Track, After), so ResetPos ends it: a restart
// in the middle of a passage never hands over to a figure, stops the camera or gives control
// back afterwards.
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Silhouette.h"
#include "engine/tween/TweenManager.h"
#include "game/frame/Send.h"
#include "game/levels/SceneMgr.h"
#include "game/objects/DoorView.h"
#include "game/player/CameraMgr.h"
#include "game/player/Player2DView.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"

namespace {

/// The wait before the exit-door walk, seconds, normally and with double speed.
constexpr float kEndDoorWait = 1.0f;
constexpr float kEndDoorWaitFast = 0.5f;
/// The exit-door walk itself, seconds (the same with double speed).
constexpr float kEndDoorWalk = 1.0f;

/// The entry's walk into a wall door and a hatch's sinking, seconds, normally and fast.
constexpr float kEntryWalk = 0.8f;
constexpr float kEntryWalkFast = 0.4f;
constexpr float kSink = 0.5f;
constexpr float kSinkFast = 0.3f;
/// How far below the hatch's centre the character sinks, world units.
constexpr float kSinkDepth = 3;
/// The exit's walk out of a wall door, seconds, normally and fast.
constexpr float kExitWalk = 1.2f;
constexpr float kExitWalkFast = 0.6f;
/// A hatch exit rises from this far below the centre, world units, in kRise seconds.
constexpr float kRiseDepth = 2;
constexpr float kRise = 0.8f;
/// The push forward after a hatch exit, seconds, normally and fast.
constexpr float kPush = 0.4f;
constexpr float kPushFast = 0.2f;

bool TouchHeld() {
    fw::Engine* e = fw::Engine::TryCurrent();
    return e && e->input().GetMouseButton();
}

fw::Vector3 FollowOffset() {
    return CameraMgr::HasInstance() ? CameraMgr::Instance().invteralDis : fw::Vector3(-7, 14, -7);
}

}  // namespace

void PlayerView::ShowSilhouette(bool on) {
    fw::Transform* t = Tran.get();
    if (fw::Silhouette* s = t ? t->gameObject()->GetComponent<fw::Silhouette>() : nullptr) s->SetEnabled(on);
}

void PlayerView::MoveToDoor(DoorView* doorView) {
    const bool fast = PlayerMgr::Instance().DoubleSpeed;
    const float planeTime = fast ? kSinkFast : kSink;
    const float walkTime = fast ? kEntryWalkFast : kEntryWalk;
    if (!doorView || !canMoveDoor || GuideBlocksDoors()) return;
    fw::Transform* t = Tran.get();
    if (!t) return;
    StopMove();
    Guild_MoveToDoor();
    handleEnable = false;
    canMoveDoor = false;
    SetKinematic(true);
    t->SetEulerAngles({0, t->eulerAngles().y, 0});
    SetWalk(true);
    if (fw::ParticleSystem* fx = keyFx.Get()) fx->gameObject()->SetActive(false);
    fw::TweenManager& tweens = fw::TweenManager::Current();
    fw::Handle<DoorView> door(doorView);
    switch (doorView->doorType) {
        case DoorType::Commom: {
            const fw::Vector3 back = doorView->DoorBackPos();
            TurnTo(back);
            Track(tweens.Move(t, back, walkTime).SetEase(fw::Ease::Linear).OnComplete([this, door] {
                SetWalk(false);
                DoorView* d = door.Get();
                if (!d) return;
                ShowSilhouette(false);
                d->Player2dActive(SetState());
                Send::SendMsg(SendType::ChangeTo2D, {dynamic_cast<Player2DView*>(d->player2DView)});
            }));
            break;
        }
        case DoorType::Elevator: {
            const fw::Vector3 back = doorView->DoorBackPos();
            TurnTo(back);
            Track(tweens.Move(t, back, walkTime).SetEase(fw::Ease::Linear).OnComplete([this, door] {
                SetWalk(false);
                // The elevator's rider takes over and rides to the other door; the camera keeps
                // following.
                if (DoorView* d = door.Get()) {
                    ShowSilhouette(false);
                    d->ElevatorOn(SetState());
                }
            }));
            break;
        }
        case DoorType::Plane: {
            const fw::Vector3 centre = doorView->CentrePos();
            const float d = fw::Vector3::Distance(t->position(), centre);
            TurnTo(centre);
            Track(tweens.Move(t, centre, d / speed)
                      .SetEase(fw::Ease::Linear)
                      .OnComplete([this, door, centre, planeTime] {
                          SetWalk(false);
                          fw::Transform* tr = Tran.get();
                          if (!tr) return;
                          Track(fw::TweenManager::Current()
                                    .Move(tr, centre - fw::Vector3::up() * kSinkDepth, planeTime)
                                    .SetEase(fw::Ease::Linear)
                                    .OnComplete([this, door] {
                                        DoorView* dv = door.Get();
                                        if (!dv) return;
                                        ShowSilhouette(false);
                                        dv->Player2dActive(SetState());
                                        Send::SendMsg(SendType::ChangeTo2D,
                                                      {dynamic_cast<Player2DView*>(dv->player2DView)});
                                    }));
                      }));
            break;
        }
    }
    Send::SendMsg(SendType::HindLayDown);
}

void PlayerView::OutToDoor(Player2DView* player, DoorView* doorView) {
    const bool fast = PlayerMgr::Instance().DoubleSpeed;
    const float planeTime = fast ? kPushFast : kPush;
    const float walkTime = fast ? kExitWalkFast : kExitWalk;
    if (!doorView) return;
    fw::Transform* t = Tran.get();
    if (!t) return;
    if (player) StateSync(player->GetState());
    ShowSilhouette(true);
    Guild_OutToDoor();
    if (fw::ParticleSystem* fx = keyFx.Get()) fx->gameObject()->SetActive(true);
    fw::TweenManager& tweens = fw::TweenManager::Current();
    fw::Camera* cam = fw::Camera::main();
    const fw::Vector3 offset = FollowOffset();
    if (doorView->doorType == DoorType::Plane) {
        const fw::Vector3 centre = doorView->CentrePos();
        SetWalk(false);
        t->SetPosition(centre - fw::Vector3::up() * kRiseDepth);
        TurnTo(doorView->SidePos());
        // Where the follow will put the camera once the character stands at the centre.
        if (cam)
            Track(
                tweens.Move(cam->transform(), t->position() + offset + fw::Vector3::up() * kRiseDepth, kRise)
                    .SetEase(fw::Ease::Linear));
        Track(tweens.Move(t, centre, kRise).SetEase(fw::Ease::Linear).OnComplete([this, planeTime] {
            fw::Transform* tr = Tran.get();
            if (!tr) return;
            SetKinematic(false);
            SetVelocity(tr->forward() * speed);
            Send::SendMsg(SendType::ChangeTo3D);
            SetWalk(true);
            After(planeTime, [this] {
                if (!TouchHeld()) SetWalk(false);
                RestoreControl();
                canMoveDoor = true;
                SetVelocity(fw::Vector3::zero());
            });
        }));
        return;
    }
    const fw::Vector3 forward = doorView->DoorForwardPos();
    t->SetPosition(doorView->DoorBackPos());
    if (fw::Transform* dt = doorView->Tran.get()) TurnTo(dt->position());
    SetWalk(true);
    if (cam) Track(tweens.Move(cam->transform(), forward + offset, walkTime).SetEase(fw::Ease::Linear));
    Track(tweens.Move(t, forward, walkTime).SetEase(fw::Ease::Linear).OnComplete([this] {
        if (!TouchHeld()) SetWalk(false);
        RestoreControl();
        SetKinematic(false);
        canMoveDoor = true;
        Send::SendMsg(SendType::ChangeTo3D);
    }));
}

void PlayerView::MoveToEndDoor() {
    // Read once, at the request: switching double speed during the wait changes nothing.
    const bool fast = PlayerMgr::Instance().DoubleSpeed;
    StopMove();
    Guild_Finish();
    handleEnable = false;
    SetKinematic(true);
    keyTran.SetActive(false);
    SetCarryWeight(0);
    fw::Transform* t = Tran.get();
    if (!t) return;
    SceneView* level = SceneMgr::HasInstance() ? SceneMgr::Instance().curSceneView.get() : nullptr;
    const fw::Vector3 target = level ? level->GetEndDoorPos() : t->position();
    t->LookAt(target);
    Send::SendMsg(SendType::HindMainUI);
    After(fast ? kEndDoorWaitFast : kEndDoorWait, [this, target] {
        fw::Transform* tr = Tran.get();
        if (!tr) return;
        SetWalk(true);
        // Killed by ResetPos, so its end belongs to this attempt.
        Track(fw::TweenManager::Current()
                  .Move(tr, target, kEndDoorWalk)
                  .SetEase(fw::Ease::Linear)
                  .OnComplete([] { Send::SendMsg(SendType::CloseDoor); }));
    });
}

bool PlayerView::CanOpenEndDoor() const {
    const fw::Transform* key = keyTran.get();
    if (!key || !keyTran.activeSelf() || key->parent() != Tran.get()) return false;
    if (!handleEnable) return false;
    const std::string clip = GetCurrentClipInfo();
    return clip == "Walk" || clip == "Idle";
}

State PlayerView::SetState() const {
    const fw::Transform* key = keyTran.get();
    if (key && keyTran.activeSelf() && key->parent() == Tran.get()) return State::Key;
    if (crateTran.activeSelf()) return State::Crate;
    return State::Commom;
}

void PlayerView::StateSync(State state) {
    const fw::Transform* key = keyTran.get();
    const bool keyUnderMe = key && key->parent() == Tran.get();
    switch (state) {
        case State::Commom:
            crateTran.SetActive(false);
            if (keyUnderMe) keyTran.SetActive(false);
            SetCarryWeight(0);
            break;
        case State::Key:
            crateTran.SetActive(false);
            keyTran.SetActive(true);
            SetCarryWeight(1);
            hasItem = true;
            break;
        case State::Crate:
            crateTran.SetActive(true);
            if (keyUnderMe) keyTran.SetActive(false);
            SetCarryWeight(1);
            hasItem = true;
            break;
    }
}
