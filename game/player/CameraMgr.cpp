/*
 * Keeps the main camera at a fixed offset from the character and lends it to timed glides during
 * cut-scenes. Bus messages switch isPlayer3D, which Update reads each time it runs, so the flag
 * decides whether the follow step or a tween places the camera. OnMoveToOffice clears it before
 * its glide, and OnRecoverView sets it once the glide back has ended.
 */
#include "game/player/CameraMgr.h"

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/tween/TweenManager.h"
#include "game/frame/MsgTable.h"
#include "game/frame/Send.h"
#include "game/levels/SceneMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"

CameraMgr::CameraMgr() = default;

CameraMgr::~CameraMgr() {
    // The provider's callback captures this manager, so it must not outlive it. An id of 0 means
    // none was added.
    if (traceProvider_) fw::Trace::RemoveStateProvider(traceProvider_);
}

void CameraMgr::Init() {
    InitMsg();
    InitCamera();
}

void CameraMgr::InitCamera() {
    mainCamera = fw::Handle<fw::Camera>(fw::Camera::main());
    if (!mainCamera) fw::Log::Error("CameraMgr: the scene has no main camera; nothing follows the character");
    isPlayer3D = true;
    // The id guard keeps a second InitCamera from adding another provider.
    if (!traceProvider_)
        traceProvider_ = fw::Trace::AddStateProvider("camera", [this] { return TraceState(); });
}

void CameraMgr::Clear() {
    ClearMsg();
}

namespace {

// The bus subscriptions, in registration order (InitMsg adds them, ClearMsg removes them).
const MsgTable<CameraMgr> kMessages = {
    {SendType::CancelFollow, Listen<&CameraMgr::OnCancelFollow>},
    {SendType::ChangeTo2D, Listen<&CameraMgr::OnChangeTo2D>},
    {SendType::ChangeTo3D, Listen<&CameraMgr::OnChangeTo3D>},
    {SendType::Restart, Listen<&CameraMgr::OnRestart>},
    {SendType::Skip, Listen<&CameraMgr::OnSkip>},
    {SendType::MoveToOffice, Listen<&CameraMgr::OnMoveToOffice>},
    {SendType::RecoverView, Listen<&CameraMgr::OnRecoverView>},
};

}  // namespace

void CameraMgr::InitMsg() {
    RegisterAll(kMessages, this);
}

void CameraMgr::ClearMsg() {
    UnregisterAll(kMessages, this);
}

bool CameraMgr::Ready() {
    // Callers use player->Tran without further tests once this returns true, so the player and its
    // transform are both checked here.
    if (!PlayerMgr::HasInstance()) return false;
    const auto& player = PlayerMgr::Instance().player;
    if (!player || !player->Tran) return false;
    return SceneMgr::HasInstance() && SceneMgr::Instance().curSceneView != nullptr;
}

void CameraMgr::Update() {
    if (!isPlayer3D || !Ready()) return;
    fw::Camera* cam = Cam();
    if (!cam) return;
    // Only the position follows; the camera's rotation belongs to the scene.
    cam->transform()->SetPosition(PlayerMgr::Instance().player->Tran->position() + invteralDis);
}

nlohmann::json CameraMgr::TraceState() const {
    fw::Camera* cam = Cam();
    // The trace then shows a JSON null instead of an object.
    if (!cam) return nullptr;
    const fw::Vector3 p = cam->transform()->position();
    return {{"position", nlohmann::json::array({p.x, p.y, p.z})},
            {"orthographicSize", cam->orthographicSize()},
            {"isPlayer3D", isPlayer3D}};
}

// ---- Listeners.

void CameraMgr::OnCancelFollow() {
    // A message that arrives while Ready is false is dropped, not remembered, and the flag keeps
    // its old value.
    if (Ready()) isPlayer3D = false;
}

void CameraMgr::OnChangeTo2D(const BoxedArgs&) {
    if (Ready()) isPlayer3D = false;
}

void CameraMgr::OnChangeTo3D() {
    if (Ready()) isPlayer3D = true;
}

void CameraMgr::OnRestart() {
    if (Ready()) isPlayer3D = true;
}

void CameraMgr::OnSkip() {
    if (Ready()) isPlayer3D = true;
}

void CameraMgr::OnMoveToOffice(const BoxedArgs& objs) {
    // Read ahead of the Ready test, so senders have to supply the point even when the message ends
    // up ignored.
    const fw::Vector3 target = Unbox<fw::Vector3>(objs, 0);
    fw::Camera* cam = Cam();
    if (!Ready() || !cam) return;
    // Has to be off before the glide, or Update would set the camera back to the character while
    // the tween moves it.
    isPlayer3D = false;
    fw::TweenManager& tweens = fw::TweenManager::Current();
    fw::Handle<fw::Camera> camera = mainCamera;
    const float s = cam->orthographicSize();
    // Zooming from the normal size of 10 ends at 8. The end value is relative, so starting from 9
    // would end at 7.
    tweens
        .Value(s, s - kOfficeZoom, kGlideSeconds,
               [camera](float v) {
                   if (fw::Camera* c = camera.Get()) c->SetOrthographicSize(v);
               })
        .SetEase(fw::Ease::Flash)
        .SetLink(fw::Handle<fw::Component>(cam));
    // A target at (3, 0, 4) puts the camera at (-4, 13, -3).
    tweens.Move(cam->transform(), target + invteralOfficeDis, kGlideSeconds);
}

void CameraMgr::OnRecoverView() {
    fw::Camera* cam = Cam();
    if (!Ready() || !cam) return;
    // The character's control is off during a cut-scene, so this is where it still stands when
    // the glide ends.
    const fw::Vector3 p = PlayerMgr::Instance().player->Tran->position();
    fw::TweenManager& tweens = fw::TweenManager::Current();
    fw::Handle<fw::Camera> camera = mainCamera;
    // Starts from the present size, not an assumed one, so a zoom-in that was cut short at 8.5
    // runs from 8.5 to 10 without a jump.
    tweens
        .Value(cam->orthographicSize(), fieldSize, kGlideSeconds,
               [camera](float v) {
                   if (fw::Camera* c = camera.Get()) c->SetOrthographicSize(v);
               })
        .SetEase(fw::Ease::Flash)
        .SetLink(fw::Handle<fw::Component>(cam));
    // A weak copy, because a shared one would keep the token alive and the expiry test could not
    // tell that the manager is gone.
    std::weak_ptr<int> alive = alive_;
    tweens.Move(cam->transform(), p + invteralDis, kGlideSeconds).OnComplete([this, alive] {
        if (alive.expired()) return;
        Send::SendMsg(SendType::RecoverAction);
        // The glide ends at p + invteralDis, the very place Update computes for a character that
        // has not moved, so following resumes without a jump.
        isPlayer3D = true;
    });
}
