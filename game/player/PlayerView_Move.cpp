// PlayerView: facing from the stick, the walking velocity, stopping and the walking speed.
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/util/ToolMgr.h"

void PlayerView::Move(const fw::Vector3& dir) {
    if (!handleEnable) return;
    isMove = true;
    moveDir = dir.normalized();
    // A zero stick gives the angle 360 (the unsigned angle 0 is moved up into (0, 360]), so it
    // faces the same way as stick up.
    const float a = ToolMgr::SignedAngleBetween(fw::Vector3::forward(), moveDir, fw::Vector3::up());
    if (fw::Transform* t = Tran.get()) t->SetEulerAngles({0, a + kViewYaw, 0});
}

void PlayerView::Move() {
    if (!isMove || !handleEnable || GiftWindowOpen()) return;
    fw::Transform* t = Tran.get();
    if (!t) return;
    SetWalk(true);
    // Only the horizontal velocity is driven: gravity and steps stay with the physics.
    const fw::Vector3 forward = t->forward();
    SetVelocity({forward.x * speed, Velocity().y, forward.z * speed});
}

void PlayerView::PointUp() {
    if (handleEnable) StopMove();
    isMove = false;
}

void PlayerView::StopMove() {
    SetWalk(false);
    SetVelocity(fw::Vector3::zero());
}

void PlayerView::SetSpeed() {
    const bool fast = PlayerMgr::Instance().DoubleSpeed;
    speed = fast ? kDoubleSpeed : kSpeed;
    if (fw::Animator* a = Ani()) a->SetFloat("Speed", fast ? kDoubleAnimSpeed : kAnimSpeed);
    if (fw::ParticleSystem* fx = speedFx.Get()) {
        if (fast)
            fx->Play();
        else
            fx->Stop();
    }
}

bool PlayerView::velocityIsZero() const {
    const fw::Vector3 v = Velocity();
    return v.x == 0 && v.z == 0;
}

bool PlayerView::GiftWindowOpen() {
    // Looked up by name without making the window: a game that never offered a gift has none.
    if (!WindowMgr::HasInstance()) return false;
    const auto& windows = WindowMgr::Instance().allList;
    auto it = windows.find("GiftWindow");
    if (it == windows.end()) return false;
    BaseWindow* gift = it->second.Get();
    return gift && gift->hasOpen;
}
