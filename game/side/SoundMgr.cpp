/*
 * Turns game messages, window clicks and the character's state into sound effects, and runs the
 * music loop. Start loads the clips before it binds the listeners, so a message finds its clip id
 * ready; OnDestroy unbinds and stops the music. Update compares the character's state with the
 * last frame's to catch the moments that sound. Every effect goes through PlayEffect, which looks
 * up the clip by name.
 */
#include "game/side/SoundMgr.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/log/Trace.h"
#include "engine/ui/UISystem.h"
#include "game/frame/BroadcastCallBack.h"
#include "game/frame/Send.h"
#include "game/util/ToolMgr.h"

namespace {

/// The messages that sound, with their effect.
struct MsgSound {
    SendType type;
    const char* clip;
};
constexpr MsgSound kMessageSounds[] = {
    {SendType::LayDowmItem, "laydown"}, {SendType::OpenDoor, "door"},       {SendType::PickUpGold, "coin"},
    {SendType::ShowFlyEffect, "coin"},  {SendType::MoveToOffice, "button"}, {SendType::AcrossAnimal, "death"},
    {SendType::DrownWater, "death"},    {SendType::CloseDoor, "complete"},
};

// Lambdas cannot be compared, so the message's number serves as the identity that lets Bind(false)
// name the listener Bind(true) registered.
std::uintptr_t BindingId(SendType type) {
    return static_cast<std::uintptr_t>(type);
}

}  // namespace

void SoundMgr::Start() {
    fw::Audio* audio = fw::Audio::Current();
    for (size_t i = 0; i < kClips.size(); ++i)
        clipIds_[i] = audio ? audio->LoadClip(std::string("Sound/") + kClips[i]) : -1;
    Bind(true);
    if (audio) audio->PlayMusic(ClipId("music"), kMusicVolume);
}

void SoundMgr::OnDestroy() {
    Bind(false);
    if (fw::Audio* audio = fw::Audio::Current()) audio->StopMusic();
}

void SoundMgr::Bind(bool on) {
    // A repeated call with the same state does nothing, so listeners are not added twice.
    if (on == bound_) return;
    bound_ = on;
    for (const MsgSound& m : kMessageSounds) {
        const std::string clip = m.clip;
        const bool laser = m.type == SendType::MoveToOffice;
        auto cb = BroadcastCallBack::Bind(this, BindingId(m.type), [this, clip, laser](const BoxedArgs&) {
            PlayEffect(clip);
            if (laser)
                ToolMgr::Instance().Timer(kLaserDelay, [] {
                    // Looks the player up again when the delay ends, as it may have been destroyed
                    // meanwhile.
                    if (SoundMgr* s = SoundMgr::Instance()) s->PlayEffect("laser");
                });
        });
        if (on)
            Send::RegisterMsg(m.type, cb);
        else
            Send::UnregisterMsg(m.type, cb);
    }
    // The engine may already be gone when OnDestroy unbinds, hence TryCurrent.
    if (fw::Engine* e = fw::Engine::TryCurrent()) {
        fw::UISystem& ui = e->Service<fw::UISystem>();
        if (on)
            ui.onAnyClick().AddListener(fw::Listener<>(this, &SoundMgr::OnAnyClick));
        else
            ui.onAnyClick().RemoveListener(fw::Listener<>(this, &SoundMgr::OnAnyClick));
    }
}

void SoundMgr::OnAnyClick() {
    PlayEffect("tap");
}

void SoundMgr::Update() {
    const std::optional<CharacterState> p = characterState ? characterState() : std::nullopt;
    // Without a character the step timer and both last-frame flags keep their values.
    if (!p) return;
    const float dt = fw::Engine::Current().time().deltaTime();
    const bool walking = p->walking;
    // Standing still resets the timer to 0, so the first walking frame sounds a step at once. With
    // frames of 0.125 s, the next comes on the third frame after it, as 0.3 falls to 0.175, 0.05
    // and then -0.075.
    stepTimer_ = walking ? stepTimer_ - dt : 0;
    if (walking && stepTimer_ <= 0) {
        PlayEffect("step");
        stepTimer_ = kStepInterval;
    }
    // Sounds only on the frame where falling begins, not throughout the fall.
    if (p->falling && !wasFalling_) PlayEffect("fall");
    wasFalling_ = p->falling;
    // A pick-up (key or crate) is heard when its progress ring completes with the item carried;
    // a lay-down also runs the progress flag but ends with nothing carried.
    if (wasPicking_ && !p->pickingUp && p->carrying) PlayEffect("pickup");
    wasPicking_ = p->pickingUp;
}

int SoundMgr::ClipId(const std::string& name) const {
    for (size_t i = 0; i < kClips.size(); ++i)
        if (name == kClips[i]) return clipIds_[i];
    return -1;
}

bool SoundMgr::PlayEffect(const std::string& name) {
    fw::Audio* audio = fw::Audio::Current();
    if (!audio || !audio->PlayEffect(ClipId(name))) return false;
    // Reached only when the sound player accepted the effect, so a muted or unknown one leaves no
    // trace event.
    if (fw::Trace::Enabled()) fw::Trace::Emit("sound", {{"name", name}});
    return true;
}
