#pragma once
// PlayerView: the three-dimensional character the player steers, a plain object wrapping the
// pooled "Char" object (made once by PlayerMgr.CreatePlayer and kept for the whole run).
//
// The character object's content contract:
//   Char                     tag "Player", a Rigidbody (rotation frozen) and a capsule
//     char_01, Skin_02 ...   first-level children tagged "Skin", each with an Animator whose
//                            layer 0 has "Idle", "Walk", "jump_1_start", "jump_2_air",
//                            "jump_1_stair", "death", "drown"; parameters bool "Walk", trigger
//                            "Land", float "Speed"; and a layer 1, the carry pose
//     Crate                  the carried crate (hidden while none is carried)
//     Key                    the carried key, with "Particles (1)" (its sparkle)
//     Canvas                 world-space pick-up progress, with "fill" (a filled Image) and
//                            "hand" (an Animator)
//     RayPoint               origin of the lay-down ray
//     fx_SpeedTrail          the double-speed trail (a ParticleSystem)
// A missing child is an error line when the view is made; every step then skips it.
//
// Stick input turns the character by the stick's angle plus 45 degrees, because the camera looks
// along the world diagonal: stick up walks along world (1, 0, 1). Control is gated by
// `handleEnable`: every scripted sequence clears it and sets it again when it ends.
//
// The implementation is split by concern: PlayerView.cpp (set-up, reset, per-frame step, guide
// hooks), PlayerView_Skin.cpp, PlayerView_Move.cpp (facing, velocity, speed),
// PlayerView_Jump.cpp (the falling rule and the two rays).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "game/player/TranRef.h"

// Views of the carried and laid items (objects/); the character holds them and calls them in its
// carrying steps.
class KeyView;
class CrateView;
class CrateCloneView;

class PlayerView {
  public:
    /// Walking speed, world units per second, normally and with double speed.
    static constexpr float kSpeed = 4;
    static constexpr float kDoubleSpeed = 8;
    /// Animation float "Speed" normally and with double speed.
    static constexpr float kAnimSpeed = 1.2f;
    static constexpr float kDoubleAnimSpeed = 2;
    /// Yaw added to the stick's angle: the camera's view along the world diagonal, degrees.
    static constexpr float kViewYaw = 45;
    /// The lay-down button is hidden while an obstacle is closer than this ahead, world units.
    static constexpr float kLayDownClearance = 1.5f;
    /// The ground ray counts the character as in the air above this height, world units.
    static constexpr float kAirHeight = 0.5f;
    /// A fall starts below this vertical velocity, world units per second (strictly).
    static constexpr float kFallVelocity = -1;
    /// Control returns this long after a landing, seconds.
    static constexpr float kLandRecover = 0.5f;
    /// The carry layer of every skin's controller.
    static constexpr int kCarryLayer = 1;

    /// Wraps the character object `go` (non-null): speed 4, empty lists, and the children and
    /// components of the content contract above (missing ones logged).
    explicit PlayerView(fw::SceneObject* go);
    ~PlayerView();
    PlayerView(const PlayerView&) = delete;
    PlayerView& operator=(const PlayerView&) = delete;

    // ---- Fields, in the order of the character's data model.
    fw::Handle<fw::SceneObject> go;            // the character object
    TranRef Tran;                              // its transform
    TranRef crateTran;                         // "Crate": the carried crate; also the laid crates' holder
    TranRef keyTran;                           // "Key": the carried key
    TranRef canvasTran;                        // "Canvas": the pick-up progress, hidden except then
    TranRef rayTran;                           // "RayPoint": origin of the lay-down ray
    fw::Handle<fw::Rigidbody> rigidbody;       // the rigid body on the character object
    fw::Handle<fw::Image> imgFill;             // "Canvas/fill": pick-up progress, fill 0..1
    fw::Handle<fw::Animator> playerAni;        // controller of the skin shown (SetSkin)
    fw::Handle<fw::Animator> handAni;          // "Canvas/hand": the hint hand
    fw::Vector3 moveDir;                       // last stick direction, normalised (world x-z)
    std::shared_ptr<KeyView> originalKey;      // view over the carried key object
    std::shared_ptr<CrateView> originalCrate;  // view over the carried crate object
    KeyView* keyView = nullptr;                // level key last picked up (not owned)
    CrateView* crateView = nullptr;            // level crate last picked up (not owned)
    fw::TweenHandle tween_pickup;              // running pick-up progress
    fw::TweenHandle tween_down;                // running lay-down
    fw::RaycastHit hitInfo_layDown;            // last lay-down ray hit (point, distance)
    fw::RaycastHit hitInfo_inAir;              // last ground ray hit (point, distance)
    fw::Handle<fw::ParticleSystem> keyFx;      // "Key/Particles (1)": the key's sparkle
    fw::Handle<fw::ParticleSystem> speedFx;    // "fx_SpeedTrail": the double-speed trail
    float speed = kSpeed;                      // walking speed, world units per second
    bool isPickUping = false;                  // a pick-up or lay-down runs
    bool hasItem = false;                      // an item is carried
    bool inTheAir = false;                     // the ground ray saw the ground more than 0.5 below
    bool handleEnable = false;                 // the character accepts control (true after reset)
    bool isJump = false;                       // a fall is under way
    bool isMove = false;                       // the stick is being dragged
    bool canMoveDoor = false;                  // a door may take the character in (true after reset)
    std::vector<TranRef> skinList;             // the skin models, in child order
    std::vector<std::shared_ptr<CrateCloneView>> crateCloneList;  // crates laid down and still lying

    // ---- Set-up and reset (PlayerView.cpp).
    /// InitSkin(), ResetPos(), and activates the speed trail's object (SetSpeed plays it).
    void SetData();
    /// The start state of a level: at the world origin facing +z, control on, nothing carried,
    /// dynamic body, "Idle" without the carry pose, pick-up and lay-down tweens killed.
    void ResetPos();
    /// The per-frame step: Jump(), Move(), RayInfo_LayDown(), RayInfo_InAir().
    void Update();
    /// Control comes back after the camera's cut-scene (handleEnable = true).
    void RecoverAction();

    // ---- Skins (PlayerView_Skin.cpp).
    /// Lists the first-level children tagged "Skin" in child order, then SetSkin().
    void InitSkin();
    /// Shows the skin in use ("char_01" for id 1, "Skin_0{id}" otherwise) and hides the others;
    /// a skin id without a model is an error line and wears "char_01" (the save is not touched).
    /// playerAni becomes the first shown skin's Animator; the carry pose is kept while carrying.
    void SetSkin();
    /// The name of the skin model for a skin id: "char_01" for 1, else "Skin_0" + id.
    static std::string SkinName(int skinId);

    // ---- Stick, velocity and speed (PlayerView_Move.cpp).
    /// Turns to the stick direction `dir` (world x-z; any length, zero included): yaw =
    /// SignedAngleBetween(+z, dir, up) + 45 degrees. Nothing while control is off.
    void Move(const fw::Vector3& dir);
    /// Drives the horizontal velocity along the facing at `speed` while the stick is held,
    /// control is on and the gift offer is closed; the vertical velocity is left to physics.
    void Move();
    /// The stick was released: StopMove() if control is on; isMove = false in any case.
    void PointUp();
    /// "Walk" = false and the velocity (0, 0, 0).
    void StopMove();
    /// Speed 8, animation "Speed" 2 and the trail playing with double speed; 4, 1.2 and the
    /// trail stopped without.
    void SetSpeed();
    /// True when the body's x and z velocity are exactly 0 (y ignored); true without a body.
    bool velocityIsZero() const;

    // ---- Falling and rays (PlayerView_Jump.cpp).
    /// The falling rule: starts a fall from "Walk" or "Idle" when InTheAir(); lands it once the
    /// ground is back and the clip is "jump_2_air" or "jump_1_stair" (control 0.5 s later).
    void Jump();
    /// True when the vertical velocity is below -1 (strictly) and the ground ray saw the ground
    /// more than 0.5 below.
    bool InTheAir() const;
    /// Name of the clip playing on layer 0 of the shown skin; "" without a controller.
    std::string GetCurrentClipInfo() const;
    /// Offers or hides the HUD's lay-down button from a ray along the facing (see the .cpp).
    void RayInfo_LayDown();
    /// Sets inTheAir from a ray straight down (unchanged when the ray hits nothing).
    void RayInfo_InAir();
    /// What the lay-down ray last asked of the HUD: true shown, false hidden; false before the
    /// first ask.
    bool layDownOffered() const { return layDownOffered_; }

    // ---- Guide hooks (PlayerView.cpp): each sends its message when the guide is not finished
    // and waits at the hook's stage.
    /// Stage 0: NextGuildStage (the character starts entering a door).
    void Guild_MoveToDoor();
    /// Stage 1: NextGuildStage (the character starts coming out of a door).
    void Guild_OutToDoor();
    /// Stage 2: NextGuildStage (the character starts picking up a key).
    void Guild_GetKey();
    /// Stage 3: NextGuildStage (a fall starts).
    void Guild_Jump();
    /// Stage 4: FinishGuild (the character starts its walk into the exit door).
    void Guild_Finish();

  private:
    /// The shown skin's controller; null when no skin is shown.
    fw::Animator* Ani() const { return playerAni.Get(); }
    void SetWalk(bool walk);
    void SetCarryWeight(float weight);
    /// The body's velocity; zero without a body.
    fw::Vector3 Velocity() const;
    void SetVelocity(const fw::Vector3& v);
    /// Runs `action` once after `seconds` of game time, unless this view is gone by then.
    void After(float seconds, std::function<void()> action);
    /// The skin in use, from the shop's save.
    static int UseItemId();
    /// True while the gift offer is open (the character does not walk meanwhile).
    static bool GiftWindowOpen();
    /// Shows (true) or hides (false) the HUD's lay-down button.
    void OfferLayDown(bool show);
    /// True when the guide is not finished and waits at `stage`.
    static bool GuideAt(int stage);

    bool layDownOffered_ = false;
    // Timers and tweens capture this token, not the view: they do nothing once the view is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
