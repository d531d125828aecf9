#include "game/player/CameraMgr.h"

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/tween/TweenManager.h"
#include "game/frame/Send.h"
#include "game/levels/SceneMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"

CameraMgr::CameraMgr() = default;

CameraMgr::~CameraMgr() {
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
    if (!traceProvider_)
        traceProvider_ = fw::Trace::AddStateProvider("camera", [this] { return TraceState(); });
}

void CameraMgr::Clear() {
    ClearMsg();
}

void CameraMgr::InitMsg() {
    Send::RegisterMsg(SendType::CancelFollow, BroadcastCallBack(this, &CameraMgr::OnCancelFollow));
    Send::RegisterMsg(SendType::ChangeTo2D, BroadcastCallBack(this, &CameraMgr::OnChangeTo2D));
    Send::RegisterMsg(SendType::ChangeTo3D, BroadcastCallBack(this, &CameraMgr::OnChangeTo3D));
    Send::RegisterMsg(SendType::Restart, BroadcastCallBack(this, &CameraMgr::OnRestart));
    Send::RegisterMsg(SendType::Skip, BroadcastCallBack(this, &CameraMgr::OnSkip));
    Send::RegisterMsg(SendType::MoveToOffice, BroadcastCallBack(this, &CameraMgr::OnMoveToOffice));
    Send::RegisterMsg(SendType::RecoverView, BroadcastCallBack(this, &CameraMgr::OnRecoverView));
}

void CameraMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::CancelFollow, BroadcastCallBack(this, &CameraMgr::OnCancelFollow));
    Send::UnregisterMsg(SendType::ChangeTo2D, BroadcastCallBack(this, &CameraMgr::OnChangeTo2D));
    Send::UnregisterMsg(SendType::ChangeTo3D, BroadcastCallBack(this, &CameraMgr::OnChangeTo3D));
    Send::UnregisterMsg(SendType::Restart, BroadcastCallBack(this, &CameraMgr::OnRestart));
    Send::UnregisterMsg(SendType::Skip, BroadcastCallBack(this, &CameraMgr::OnSkip));
    Send::UnregisterMsg(SendType::MoveToOffice, BroadcastCallBack(this, &CameraMgr::OnMoveToOffice));
    Send::UnregisterMsg(SendType::RecoverView, BroadcastCallBack(this, &CameraMgr::OnRecoverView));
}

bool CameraMgr::Ready() {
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
    if (!cam) return nullptr;
    const fw::Vector3 p = cam->transform()->position();
    return {{"position", nlohmann::json::array({p.x, p.y, p.z})},
            {"orthographicSize", cam->orthographicSize()},
            {"isPlayer3D", isPlayer3D}};
}

// ---- Listeners.

void CameraMgr::OnCancelFollow() {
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
    const fw::Vector3 target = Unbox<fw::Vector3>(objs, 0);
    fw::Camera* cam = Cam();
    if (!Ready() || !cam) return;
    isPlayer3D = false;
    fw::TweenManager& tweens = fw::TweenManager::Current();
    fw::Handle<fw::Camera> camera = mainCamera;
    const float s = cam->orthographicSize();
    tweens
        .Value(s, s - kOfficeZoom, kGlideSeconds,
               [camera](float v) {
                   if (fw::Camera* c = camera.Get()) c->SetOrthographicSize(v);
               })
        .SetEase(fw::Ease::Flash)
        .SetLink(fw::Handle<fw::Component>(cam));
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
    tweens
        .Value(cam->orthographicSize(), fieldSize, kGlideSeconds,
               [camera](float v) {
                   if (fw::Camera* c = camera.Get()) c->SetOrthographicSize(v);
               })
        .SetEase(fw::Ease::Flash)
        .SetLink(fw::Handle<fw::Component>(cam));
    std::weak_ptr<int> alive = alive_;
    tweens.Move(cam->transform(), p + invteralDis, kGlideSeconds).OnComplete([this, alive] {
        if (alive.expired()) return;
        Send::SendMsg(SendType::RecoverAction);
        isPlayer3D = true;
    });
}
