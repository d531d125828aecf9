// PlayerView: the two deaths. Each ends the attempt: control stays off until ResetPos, and
// ResetPos (a restart or skip) cancels whatever the death still had to do.
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/player/PlayerView.h"
#include "game/ui/WindowMgr.h"

namespace {

/// From an animal's touch to the "death" clip, seconds.
constexpr float kDeathClipDelay = 0.5f;
/// From the "death" clip to the level failed window, seconds.
constexpr float kDeathWindowDelay = 1.5f;
/// How far the character sinks into water, world units, and how long it takes, seconds.
constexpr float kDrownDepth = 1.0f;
constexpr float kDrownTime = 2.0f;

void OpenEndFailWindow() {
    fw::Log::Info("PlayerView: the level failed window opens");
    WindowMgr::Instance().OpenWindow("EndFailWindow");
}

}  // namespace

void PlayerView::AcrossAnimal() {
    dead_ = true;
    handleEnable = false;
    StopMove();
    crateTran.SetActive(false);
    keyTran.SetActive(false);
    Send::SendMsg(SendType::HindLayDown);
    After(kDeathClipDelay, [this] {
        if (fw::Animator* a = Ani()) a->Play("death", 0, 0);
        After(kDeathWindowDelay, [] { OpenEndFailWindow(); });
    });
}

void PlayerView::DrownWater() {
    // The sinking character touches the water again as it goes down; a second sink tween (and a
    // second failed window) would follow from each report.
    if (drowning_) return;
    drowning_ = true;
    dead_ = true;
    handleEnable = false;
    if (fw::Animator* a = Ani()) a->Play("drown", 0);
    crateTran.SetActive(false);
    keyTran.SetActive(false);
    Send::SendMsg(SendType::HindLayDown);
    Send::SendMsg(SendType::CancelFollow);
    SetKinematic(true);
    fw::Transform* t = Tran.get();
    if (!t) return;
    const fw::Vector3 p = t->position();
    splash_ = fw::Handle<fw::SceneObject>(ObjectPool::Instance().Get("Particle", "fx_WaterSplash", false));
    if (fw::SceneObject* s = splash_.Get()) {
        s->transform()->SetPosition(p);
        if (auto* fx = s->GetComponentInChildren<fw::ParticleSystem>()) fx->Play();
    }
    std::weak_ptr<int> alive = alive_;
    Track(fw::TweenManager::Current()
              .Move(t, p - fw::Vector3::up() * kDrownDepth, kDrownTime)
              .SetEase(fw::Ease::Linear)
              .OnComplete([this, alive] {
                  if (alive.expired()) return;
                  OpenEndFailWindow();
                  if (fw::SceneObject* s = splash_.Get()) ObjectPool::Instance().Recycle(s, false);
                  splash_.Reset();
              }));
}
