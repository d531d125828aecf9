// PlayerView: the falling rule ("jump": a walk off a ledge or down a high step) and the two rays
// cast every frame.
#include "game/player/PlayerView.h"

namespace {

bool IsGroundClip(const std::string& clip) {
    return clip == "Walk" || clip == "Idle";
}
bool IsAirClip(const std::string& clip) {
    return clip == "jump_2_air" || clip == "jump_1_stair";
}

}  // namespace

void PlayerView::Jump() {
    // Both tests read the ground ray of the previous frame (the rays run after this step).
    if (InTheAir() && handleEnable && IsGroundClip(GetCurrentClipInfo())) {
        handleEnable = false;
        isJump = true;
        if (fw::Animator* a = Ani()) a->Play("jump_1_start", 0);
        // Drop straight down: the walk's horizontal velocity would carry the character on.
        SetVelocity({0, Velocity().y, 0});
        Guild_Jump();
    }
    // A landing waits for the controller to have reached an air clip from "jump_1_start", so a
    // short drop still plays its start before it lands.
    if (isJump && !InTheAir() && IsAirClip(GetCurrentClipInfo())) {
        if (fw::Animator* a = Ani()) a->SetTrigger("Land");
        SetWalk(false);
        isJump = false;
        After(kLandRecover, [this] { RestoreControl(); });
    }
}

bool PlayerView::InTheAir() const {
    return Velocity().y < kFallVelocity && inTheAir;
}

std::string PlayerView::GetCurrentClipInfo() const {
    fw::Animator* a = Ani();
    return a ? a->GetCurrentClipName(0) : std::string();
}

void PlayerView::RayInfo_LayDown() {
    fw::Transform* t = Tran.get();
    fw::Transform* origin = rayTran.get();
    if (!hasItem || !handleEnable || !t || !origin) {
        OfferLayDown(false);
        return;
    }
    // Open space ahead (no hit) leaves the button as it was.
    if (!fw::Physics::Raycast(origin->position(), t->forward(), hitInfo_layDown, fw::Physics::Infinity,
                              fw::Physics::DefaultRaycastLayers))
        return;
    OfferLayDown(fw::Vector3::Distance(hitInfo_layDown.point, t->position()) >= kLayDownClearance);
}

void PlayerView::RayInfo_InAir() {
    fw::Transform* t = Tran.get();
    if (!t) return;
    const fw::Vector3 p = t->position();
    if (!fw::Physics::Raycast(p, fw::Vector3::down(), hitInfo_inAir, fw::Physics::Infinity,
                              fw::Physics::DefaultRaycastLayers))
        return;
    inTheAir = fw::Vector3::Distance(hitInfo_inAir.point, p) > kAirHeight;
}

void PlayerView::OfferLayDown(bool show) {
    layDownOffered_ = show;
    // A game without the HUD has no button to offer.
    if (layDownButton) layDownButton(show);
}
