#pragma once
// CameraMgr: drives the main camera, an orthographic camera whose orientation the scene fixes
// along the world diagonal. While following (isPlayer3D) it keeps the camera at `invteralDis`
// from the character every frame. It stops following while the character is inside a wall plane,
// while it drowns and during a floor button's cut-scene, which zooms in on the door or fence the
// button drives (MoveToOffice) and glides back to the character (RecoverView), handing control
// back to the character when it arrives.
//
// Messages heard (registered by InitMsg in this order; layouts in SendType.h):
//   CancelFollow, ChangeTo2D   stop following      ChangeTo3D, Restart, Skip   follow again
//   MoveToOffice [Vector3]     show that point     RecoverView                 back to the character
// Every listener, and the follow step, does nothing while there is no character or no level.

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "game/frame/BoxedArgs.h"
#include "game/frame/Singleton.h"

class CameraMgr : public Singleton<CameraMgr> {
  public:
    /// Length of the cut-scene zoom and glides, seconds.
    static constexpr float kGlideSeconds = 0.5f;
    /// How much the cut-scene zooms in, orthographic size units.
    static constexpr float kOfficeZoom = 2;

    CameraMgr();
    ~CameraMgr() override;

    float fieldSize = 10;                       // orthographic size of normal play
    fw::Vector3 invteralDis{-7, 14, -7};        // follow offset: camera minus character, world
    fw::Vector3 invteralOfficeDis{-7, 13, -7};  // camera minus shown target in a cut-scene
    fw::Handle<fw::Camera> mainCamera;          // the scene's main camera; empty before InitCamera
    bool isPlayer3D = false;                    // follow the character every frame

    /// InitMsg(), then InitCamera().
    void Init();
    /// mainCamera = the scene's main camera (an error line when there is none); following on.
    void InitCamera();
    /// ClearMsg().
    void Clear();
    /// Registers the listeners listed above, in that order.
    void InitMsg();
    /// Removes them (with newly made listeners for the same methods).
    void ClearMsg();
    /// The follow step: camera position = character position + invteralDis while following.
    void Update();

    // ---- Listeners.
    void OnCancelFollow();
    void OnChangeTo2D(const BoxedArgs& objs);
    void OnChangeTo3D();
    void OnRestart();
    void OnSkip();
    /// [0] Vector3: the target's world position. Zooms in by 2 and glides to target +
    /// invteralOfficeDis over 0.5 s; following stops.
    void OnMoveToOffice(const BoxedArgs& objs);
    /// Zooms back to fieldSize and glides to the character + invteralDis over 0.5 s; at the end
    /// sends RecoverAction and follows again.
    void OnRecoverView();

  private:
    /// True when there is a character and a level being played.
    static bool Ready();
    /// The main camera; null when it is gone.
    fw::Camera* Cam() const { return mainCamera.Get(); }
    /// Part of the run trace's final state: the main camera's position and orthographic size.
    nlohmann::json TraceState() const;

    int traceProvider_ = 0;  // id of the "camera" state provider
    // Glide completions capture this token, not the manager: nothing runs once it is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
