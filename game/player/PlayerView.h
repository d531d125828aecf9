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
// Every scripted sequence (pick-up, lay-down, exit walk, deaths) belongs to the level attempt it
// started in: ResetPos ends the attempt, so a timer or tween of an earlier attempt never moves the
// character, hands it an item or opens a window over a fresh level. After a death control stays
// off until ResetPos, whatever else finishes meanwhile.
//
// The implementation is split by concern: PlayerView.cpp (set-up, reset, per-frame step, guide
// hooks), PlayerView_Skin.cpp, PlayerView_Move.cpp (facing, velocity, speed),
// PlayerView_Jump.cpp (the falling rule and the two rays), PlayerView_Carry.cpp (pick-up,
// lay-down, buttons, gift), PlayerView_Hazards.cpp (deaths), PlayerView_Doors.cpp (the exit walk
// and what crosses a door).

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
#include "engine/scene/TranRef.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "game/objects/CrateCloneView.h"
#include "game/objects/CrateView.h"
#include "game/objects/KeyView.h"
#include "game/objects/State.h"

// Level objects the character only passes on.
class ButtonView;
class DoorView;
class GiftView;
class Player2DView;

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
    fw::TranRef Tran;                          // its transform
    fw::TranRef crateTran;                     // "Crate": the carried crate; also the laid crates' holder
    fw::TranRef keyTran;                       // "Key": the carried key
    fw::TranRef canvasTran;                    // "Canvas": the pick-up progress, hidden except then
    fw::TranRef rayTran;                       // "RayPoint": origin of the lay-down ray
    fw::Handle<fw::Rigidbody> rigidbody;       // the rigid body on the character object
    fw::Handle<fw::Image> imgFill;             // "Canvas/fill": pick-up progress, fill 0..1
    fw::Handle<fw::Animator> playerAni;        // controller of the skin shown (SetSkin)
    fw::Handle<fw::Animator> handAni;          // "Canvas/hand": the hint hand
    fw::Vector3 moveDir;                       // last stick direction, normalised (world x-z)
    std::shared_ptr<KeyView> originalKey;      // view over the carried key object
    std::shared_ptr<CrateView> originalCrate;  // view over the carried crate object
    fw::Handle<KeyView> keyView;               // key view last picked up (null once its level is gone)
    fw::Handle<CrateView> crateView;           // level crate last picked up (null once its level is gone)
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
    std::vector<fw::TranRef> skinList;         // the skin models, in child order
    std::vector<std::shared_ptr<CrateCloneView>> crateCloneList;  // crates laid down and still lying

    // ---- Set-up and reset (PlayerView.cpp).
    /// InitSkin(), ResetPos(), and activates the speed trail's object (SetSpeed plays it).
    void SetData();
    /// The start state of a level: at the world origin facing +z, control on, nothing carried,
    /// dynamic body, "Idle" without the carry pose, pick-up and lay-down tweens killed.
    void ResetPos();
    /// The per-frame step: Jump(), Move(), RayInfo_LayDown(), RayInfo_InAir().
    void Update();
    /// Control comes back after the camera's cut-scene (handleEnable = true; not after a death).
    void RecoverAction();

    // ---- Carrying, buttons and the gift (PlayerView_Carry.cpp).
    /// Pick-up time of an item, seconds.
    static constexpr float kPickUpTime = 1.0f;
    /// From the lay-down request to the item lying in the level, seconds.
    static constexpr float kLayDownDelay = 0.2f;
    /// Where a taken item's sparkles burst (PopFx), above the item's own position, world units.
    static constexpr fw::Vector3 kTakenFxLift{0, 0.5f, 0};
    /// The carry pose fades out over this after a lay-down request, seconds.
    static constexpr float kLayDownTime = 0.3f;
    /// The pick-up progress shared by every pick-up: control off, the progress canvas turned to
    /// the main camera and filled from 0 to 1 over 1 s (flash ease); then control on, the canvas
    /// hidden and `action` run (if any).
    void PickUp(std::function<void()> action);
    /// Starts taking the one non-null item (tested in the order crate, key, laid crate); nothing
    /// while an item is carried or control is off. The item changes hands when the progress ends.
    void PickUpItem(CrateView* crate, KeyView* key, CrateCloneView* crateCloneView);
    /// Puts the carried item down: 0.2 s later a crate becomes a pooled "Crate" clone 1 ahead and
    /// 1.67 lower, a key lies there under the pool root; the carry pose fades over 0.3 s, after
    /// which control is back and nothing is carried. Nothing without an item.
    void LayDowmItem();
    /// Places the carried crate on the floor button `buttonView` after the pick-up progress; the
    /// button's cut-scene gives control back (RecoverAction). Nothing without a shown carried crate
    /// or without control.
    void OpenDoor(ButtonView* buttonView);
    /// Takes the crate off the floor button `buttonView` after the pick-up progress; control comes
    /// back with the cut-scene. Nothing while carrying or without control.
    void TryPickUpCrate(ButtonView* buttonView);
    /// Opens the gift offer and removes `gift`; nothing without control.
    void PickUpGift(GiftView* gift);

    // ---- Deaths (PlayerView_Hazards.cpp).
    /// Death by an animal, whatever the control: control off, stopped, items hidden; 0.5 s later
    /// "death" plays, 1.5 s after that the level failed window opens.
    void AcrossAnimal();
    /// Death by water: control off, "drown", items hidden, camera follow off, body kinematic,
    /// splash; the character sinks 1 unit over 2 s, then the level failed window opens. Once per
    /// attempt: a second report while it sinks (or after) changes nothing.
    void DrownWater();
    /// True from a death until the next ResetPos.
    bool isDead() const { return dead_; }

    // ---- Door passages, the exit walk and what crosses a door (PlayerView_Doors.cpp).
    /// The character walked into `doorView` (MoveToDoor): control off, body kinematic; a wall door
    /// walks it 0.7 behind the doorway in 0.8 s (0.4 s with double speed), a hatch to its centre at
    /// `speed` and 3 below in 0.5 s (0.3 s), then the door's figure takes over and ChangeTo2D is
    /// sent; an elevator door hands it to the elevator instead. Ignored while canMoveDoor is clear
    /// or the guide waits at its jump stage.
    void MoveToDoor(DoorView* doorView);
    /// The figure `player` left its plane by `doorView`: the character takes over its item and
    /// walks out of the door in 1.2 s (0.6 s), or rises out of a hatch in 0.8 s and is pushed on
    /// for 0.4 s (0.2 s); the camera glides along; control returns and ChangeTo3D is sent. Nothing
    /// without a door.
    void OutToDoor(Player2DView* player, DoorView* doorView);
    /// The exit door opened: control off for good, body kinematic, key hidden, HUD hidden; after
    /// 1.0 s (0.5 s with double speed, read now) the character walks to the door's target point
    /// in 1.0 s and sends CloseDoor.
    void MoveToEndDoor();
    /// True when the carried key is shown and hangs under the character, control is on, and the
    /// clip playing is "Walk" or "Idle".
    bool CanOpenEndDoor() const;
    /// What the character carries across a door: Key (the key hangs under it), else Crate (the
    /// carried crate is shown), else Commom.
    State SetState() const;
    /// The character takes over what the flat figure carried out of a door.
    void StateSync(State state);

    // ---- Skins (PlayerView_Skin.cpp).
    /// Lists the first-level children tagged "Skin" in child order, then SetSkin().
    void InitSkin();
    /// Shows the skin in use ("char_01" for id 1, "Skin_0{id}" otherwise) and hides the others;
    /// a skin id without a model is an error line and wears "char_01" (the save is not touched).
    /// playerAni becomes the first shown skin's Animator; the carry pose is kept while carrying.
    void SetSkin();
    /// The name of the skin model for a skin id: "char_01" for 1, else "Skin_0" + id.
    static std::string SkinName(int skinId);
    /// The model of `skins` to wear for skin id `skinId`: SkinName(skinId) when one is listed,
    /// else "char_01", with the error line "<who>: skin id <id> has no model ...; wearing char_01".
    static std::string SkinToWear(const std::vector<fw::TranRef>& skins, int skinId, const char* who);
    /// Shows the members of `skins` named `wanted` and hides every other; the Animator of the
    /// first shown member, null when none is shown or it has none.
    static fw::Animator* WearSkin(const std::vector<fw::TranRef>& skins, const std::string& wanted);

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
    /// Shows (true) or hides the HUD's lay-down button. The HUD sits above this module
    /// (game/README.md), so it sets this when it is made; empty without a HUD.
    static inline std::function<void(bool)> layDownButton;
    /// Draws a gift offer and opens the gift window (GiftWindow.OpenWin). The window sits above
    /// this module, so the start-up sets this; empty before, and the gift then opens nothing.
    static inline std::function<void()> giftOffer;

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
    fw::Vector3 Forward() const;
    void SetVelocity(const fw::Vector3& v);
    /// Runs `action` once after `seconds` of game time, unless this view is gone or the level
    /// attempt has ended (ResetPos) by then.
    void After(float seconds, std::function<void()> action);
    /// Keeps a scripted tween of this attempt so that ResetPos can kill it.
    void Track(fw::TweenHandle tween);
    /// handleEnable = true, except after a death.
    void RestoreControl();
    /// Turns to `target`'s position keeping only the rotation about the vertical axis.
    void TurnTo(const fw::Vector3& target);
    /// Makes the body kinematic (true) or dynamic (false).
    void SetKinematic(bool kinematic);
    /// Turns the character's see-through silhouette on or off. It is off from the moment a flat
    /// figure or an elevator's rider takes over until the character comes out of a door again (or
    /// the level restarts): meanwhile the character waits out of sight inside the wall, and its
    /// silhouette there would show a second character. Does nothing without a Silhouette.
    void ShowSilhouette(bool on);
    /// The skin in use, from the shop's save.
    static int UseItemId();
    /// True while the gift offer is open (the character does not walk meanwhile).
    static bool GiftWindowOpen();
    /// Shows (true) or hides (false) the HUD's lay-down button.
    void OfferLayDown(bool show);
    /// True when the guide is not finished and waits at `stage`.
    static bool GuideAt(int stage);
    /// True while the guide keeps doors shut (its jump stage, in the level with guide marks).
    static bool GuideBlocksDoors();

    bool layDownOffered_ = false;
    bool dead_ = false;                      // a death ended this attempt
    bool drowning_ = false;                  // this attempt's drowning has begun (one per death)
    int attempt_ = 0;                        // bumped by ResetPos: ends every running sequence
    std::vector<fw::TweenHandle> scripted_;  // position tweens of this attempt
    fw::Handle<fw::SceneObject> splash_;     // the drowning's splash until it goes back to the pool
    // Timers and tweens capture this token, not the view: they do nothing once the view is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
