// PlayerView: set-up, reset, the per-frame step and the guide hooks.
#include "game/player/PlayerView.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/levels/GuildMgr.h"
#include "game/util/Util.h"

PlayerView::PlayerView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    fw::Transform* t = o->transform();
    Tran = t;
    crateTran = Util::RequireChild(o, "Crate", "PlayerView");
    keyTran = Util::RequireChild(o, "Key", "PlayerView");
    canvasTran = Util::RequireChild(o, "Canvas", "PlayerView");
    imgFill = fw::Handle<fw::Image>(Util::RequireChild<fw::Image>(o, "Canvas/fill", "PlayerView", "Image"));
    handAni = fw::Handle<fw::Animator>(
        Util::RequireChild<fw::Animator>(o, "Canvas/hand", "PlayerView", "Animator"));
    rayTran = Util::RequireChild(o, "RayPoint", "PlayerView");
    keyFx = fw::Handle<fw::ParticleSystem>(
        Util::RequireChild<fw::ParticleSystem>(o, "Key/Particles (1)", "PlayerView", "ParticleSystem"));
    speedFx = fw::Handle<fw::ParticleSystem>(
        Util::RequireChild<fw::ParticleSystem>(o, "fx_SpeedTrail", "PlayerView", "ParticleSystem"));
    rigidbody = fw::Handle<fw::Rigidbody>(o->GetComponent<fw::Rigidbody>());
    if (!rigidbody) fw::Log::ErrorF("PlayerView: {} has no Rigidbody", o->name());
}

PlayerView::~PlayerView() = default;

void PlayerView::SetData() {
    InitSkin();
    ResetPos();
    if (fw::Transform* k = keyTran.get()) originalKey = std::make_shared<KeyView>(k->gameObject());
    if (fw::Transform* c = crateTran.get()) {
        originalCrate = std::make_shared<CrateView>(c->gameObject());
        originalCrate->SetData();
    }
    if (fw::ParticleSystem* fx = speedFx.Get()) fx->gameObject()->SetActive(true);
}

void PlayerView::ResetPos() {
    if (fw::Transform* t = Tran.get()) {
        t->SetPosition(fw::Vector3::zero());
        t->SetEulerAngles(fw::Vector3::zero());
    }
    isPickUping = false;
    hasItem = false;
    handleEnable = true;
    isJump = false;
    isMove = false;
    canMoveDoor = true;
    keyView = nullptr;
    crateView = nullptr;
    // A new attempt: timers of the last one find the attempt over, its tweens stop where they
    // are, and a death's hold on control ends.
    ++attempt_;
    dead_ = false;
    drowning_ = false;
    for (const fw::TweenHandle& t : scripted_) t.Kill();
    scripted_.clear();
    // A drowning cut short leaves its splash out of the pool; it goes back now.
    if (fw::SceneObject* s = splash_.Get()) ObjectPool::Instance().Recycle(s, false);
    splash_.Reset();
    SetKinematic(false);
    // A push the last attempt left (an attacking animal turning its body into the character) would
    // otherwise carry the character away from the start with no stick held.
    SetVelocity(fw::Vector3::zero());
    ShowSilhouette(true);
    if (fw::Animator* a = Ani()) {
        a->SetBool("Walk", false);
        a->SetLayerWeight(kCarryLayer, 0);
        a->Play("Idle", 0);
    }
    // Killed without completing, so a pick-up or lay-down in progress hands nothing over.
    tween_pickup.Kill();
    tween_down.Kill();
    crateTran.SetActive(false);
    keyTran.SetActive(false);
    canvasTran.SetActive(false);
    // A passage cut short leaves the sparkle's object hidden; it is on again (and stays unseen
    // while the carried key is hidden).
    if (fw::ParticleSystem* fx = keyFx.Get()) fx->gameObject()->SetActive(true);
    // Laid crates go back to the pool; the list owns their views.
    for (const auto& clone : crateCloneList) clone->ClearData();
    crateCloneList.clear();
}

void PlayerView::Update() {
    Jump();
    Move();
    RayInfo_LayDown();
    RayInfo_InAir();
}

void PlayerView::RecoverAction() {
    RestoreControl();
}

void PlayerView::RestoreControl() {
    if (!dead_) handleEnable = true;
}

void PlayerView::TurnTo(const fw::Vector3& target) {
    fw::Transform* t = Tran.get();
    if (!t) return;
    t->LookAt(target);
    t->SetEulerAngles({0, t->eulerAngles().y, 0});
}

void PlayerView::SetKinematic(bool kinematic) {
    if (fw::Rigidbody* rb = rigidbody.Get()) rb->SetIsKinematic(kinematic);
}

void PlayerView::Track(fw::TweenHandle tween) {
    // Finished tweens are dropped as new ones come, so the list stays as long as what runs.
    std::erase_if(scripted_, [](const fw::TweenHandle& t) { return !t.IsActive(); });
    scripted_.push_back(tween);
}

void PlayerView::SetWalk(bool walk) {
    if (fw::Animator* a = Ani()) a->SetBool("Walk", walk);
}

void PlayerView::SetCarryWeight(float weight) {
    if (fw::Animator* a = Ani()) a->SetLayerWeight(kCarryLayer, weight);
}

fw::Vector3 PlayerView::Velocity() const {
    fw::Rigidbody* rb = rigidbody.Get();
    return rb ? rb->velocity() : fw::Vector3::zero();
}

void PlayerView::SetVelocity(const fw::Vector3& v) {
    if (fw::Rigidbody* rb = rigidbody.Get()) rb->SetVelocity(v);
}

void PlayerView::After(float seconds, std::function<void()> action) {
    std::weak_ptr<int> alive = alive_;
    const int attempt = attempt_;
    fw::TweenManager::Current().DelayedCall(seconds, [this, alive, attempt, action = std::move(action)] {
        if (!alive.expired() && attempt == attempt_) action();
    });
}

// ---- Guide hooks.

bool PlayerView::GuideAt(int stage) {
    if (!GuildMgr::HasInstance()) return false;  // no guide brought up: nothing to tell it
    const GuildMgr& guide = GuildMgr::Instance();
    return !guide.finishGuild && guide.guildStage == stage;
}

bool PlayerView::GuideBlocksDoors() {
    return GuildMgr::HasInstance() && GuildMgr::Instance().DoorBlocked();
}

void PlayerView::Guild_MoveToDoor() {
    if (GuideAt(0)) Send::SendMsg(SendType::NextGuildStage);
}

void PlayerView::Guild_OutToDoor() {
    if (GuideAt(1)) Send::SendMsg(SendType::NextGuildStage);
}

void PlayerView::Guild_GetKey() {
    if (GuideAt(2)) Send::SendMsg(SendType::NextGuildStage);
}

void PlayerView::Guild_Jump() {
    if (GuideAt(3)) Send::SendMsg(SendType::NextGuildStage);
}

void PlayerView::Guild_Finish() {
    if (GuideAt(4)) Send::SendMsg(SendType::FinishGuild);
}
