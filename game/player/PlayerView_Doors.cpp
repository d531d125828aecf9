// PlayerView: the walk into the opened exit door, the exit door's test, and what the character
// carries across a door.
#include "engine/tween/TweenManager.h"
#include "game/frame/Send.h"
#include "game/levels/SceneMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"

namespace {

/// The wait before the exit-door walk, seconds, normally and with double speed.
constexpr float kEndDoorWait = 1.0f;
constexpr float kEndDoorWaitFast = 0.5f;
/// The exit-door walk itself, seconds (the same with double speed).
constexpr float kEndDoorWalk = 1.0f;

}  // namespace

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
