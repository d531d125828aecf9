#pragma once
// Player2DView: the flat figure that stands in for the character inside a wall plane, a surface
// of the level (an upright wall or a lying surface) entered through a door or a floor hatch. It
// waits hidden while the character is outside; when the character enters it is shown at the
// door it came through, carrying the same item, takes a few quick steps in, and is then steered
// left and right along the surface by the sign of the stick's x. It can pick up the key or a
// crate, walks down "stair_01" triggers, and leaves by touching a door's "trigger2D", which
// puts the character back at that door (PlayerView::OutToDoor).
//
// The figure object's content contract:
//   <figure>             tag "Player2D"; a CharacterController and a trigger collider with a
//                        TriggerProxy; its authored rotation tells its surface (SetBorder)
//     Crate, Key         the carried crate and key, hidden unless carried
//     Canvas             the pick-up progress, with "fill" (a filled Image)
//     char_01, Skin_02.. the skins, each with an Animator with the bool "Walk" and layer 1 (carry)
//
// Every scripted step (the entry walk, a pick-up) belongs to the figure's current visit: Reset
// kills them, so a restart or skip in the middle of one neither moves a hidden figure nor hands
// it an item nor gives it control.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "game/objects/FlatFigure.h"
#include "game/objects/ObjectView.h"
#include "game/objects/State.h"
#include "game/objects/TriggerProxy.h"
#include "game/player/DirType.h"

class DoorView;

class Player2DView : public ObjectView, public FlatFigure {
  public:
    /// Walking speed along the surface, world units per second, normally and with double speed.
    static constexpr float kSpeed = 1.5f;
    static constexpr float kDoubleSpeed = 2.4f;
    /// Length of the entry walk, seconds; the figure walks at twice its speed meanwhile.
    static constexpr float kEntryTime = 0.4f;
    /// Pick-up progress, seconds.
    static constexpr float kPickUpTime = 1.0f;
    /// Drop per walking frame on a stair trigger, world units.
    static constexpr float kStairDrop = 0.05f;
    /// The carry layer of every skin's controller.
    static constexpr int kCarryLayer = 1;

    /// Wraps the figure object `go` (non-null): speed 1.5, its children and controller (missing
    /// ones logged), its contact subscriptions, and its authored position and Euler angles.
    explicit Player2DView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~Player2DView() override;

    fw::Handle<fw::SceneObject> go;                  // the figure object
    fw::TranRef Tran;                                // its transform
    fw::TranRef crateTran;                           // "Crate": the carried crate
    fw::TranRef keyTran;                             // "Key": the carried key
    fw::TranRef canvasTran;                          // "Canvas": the pick-up progress
    fw::TranRef plane2DTran;                         // the plane's surface (given by SetData)
    fw::Handle<fw::CharacterController> controller;  // enabled while the figure is in play
    fw::Handle<TriggerProxy> trigger;                // the figure's contact component
    fw::Handle<fw::Animator> playerAni;              // controller of the skin shown
    fw::Vector3 originalDir;                         // authored Euler angles (world), degrees
    fw::Vector3 Dowm;                                // extra step: zero, or 0.05 down on a stair
    fw::Vector3 originalPos;                         // authored position, world
    DirType dirType = DirType::FrontBack;            // how the surface lies
    float speed = kSpeed;                            // walking speed, world units per second
    bool isHandle = false;                           // the figure accepts control
    fw::Handle<fw::Image> imgFill;                   // "Canvas/fill": pick-up progress
    fw::TweenHandle tween;                           // the running entry walk
    std::vector<fw::TranRef> skinList;               // first-level children but Crate and Key
    std::vector<DoorView*> doorList;                 // the plane's doors (owned by the plane)

    /// Once, by the plane: SetSkin(), the doors, the surface, SetBorder(), hidden.
    void SetData(const std::vector<DoorView*>& doors, fw::Transform* plane2Dtran) override;
    /// The surface kind from the authored yaw and the current roll, and the progress canvas
    /// turned to lie on that surface; an authored yaw of no class leaves both unchanged.
    void SetBorder();
    /// Shows the skin in use ("char_01" for id 1, else "Skin_0{id}") and hides every other
    /// listed child (the canvas too), animating the last child of that name; an id without a
    /// model wears "char_01" (logged).
    void SetSkin() override;
    /// Back at the authored place and rotation, hidden, items hidden, no control; the entry walk
    /// and a pending pick-up are cancelled (the pick-up hands nothing over).
    void Reset() override;
    /// Reset(), then shown (the elevator's rider).
    void Show() override;
    /// Hides the carried key and crate.
    void HindItems() override;
    /// Reset(), then the contact subscriptions are removed.
    void ClearData() override;

    /// The character hands over at the door nearest to it: the figure is placed at that door's
    /// "trigger2D", shown carrying `state`, and walks in for 0.4 s before it takes control.
    void Player2dActive(State state) override;
    /// The item `state` shown (Key, Crate) or none (Commom), with the carry pose; other values:
    /// nothing.
    void StateSync(State state) override;
    /// Sends OutToDoor [this, `door`] (the elevator's rider at the end of a ride).
    void OutToDoor(DoorView* door) override;
    /// Key when the carried key is shown, else Crate when the carried crate is, else Commom.
    State GetState() const;
    /// The carried key or crate is shown.
    bool HasItem() const;
    /// isHandle = true.
    void Handle();
    /// The plane's per-frame step: Move().
    void Update() override;
    /// Walks along the surface while a drag is held: facing from the stick's x, speed from the
    /// double-speed flag, the camera moved by the same step while the figure actually moves.
    void Move();
    /// Faces right (stick x > 0) or left (x <= 0) along the surface (the MoveDir table).
    void MoveDir();
    /// Placed at `door`'s "trigger2D" facing from the door into the plane.
    void SetActivePos(DoorView* door);
    /// The door the character at `pos` (world) came through: the only one, or the nearer of the
    /// first two (the first only when strictly nearer); null for a plane without doors (logged).
    DoorView* GetDoor(const fw::Vector3& pos) const;
    /// The pick-up progress: control off, the canvas shown and filled over 1 s, then control on,
    /// the canvas hidden and `action` run. Nothing while one runs already.
    void GetItem(std::function<void()> action);
    /// The figure touched `item`, a "Trigger2D": leaves through the plane's door that owns it.
    void OutWall(fw::SceneObject* item);
    void OnEnterGOEvent(fw::SceneObject* item);
    void OnExitGOEvent(fw::SceneObject* item);

    /// The HUD's stick: writes the stick vector (screen axes, only x is read) into its argument
    /// and returns whether a drag is under way. The HUD sits above this module (game/README.md),
    /// so it sets this when it is made; empty without a HUD, and the figure then stands.
    static inline std::function<bool(fw::Vector2& ctrlDir)> hudStick;

    /// True while a pick-up progress runs.
    bool isGetting() const { return getting_; }

    /// The facing (world Euler angles, degrees) for walking right or left on `type`.
    static fw::Vector3 MoveDirOf(DirType type, bool right);
    /// The surface kind for an authored yaw `y` and roll `z` (degrees); false when the yaw is of
    /// no class. `canvas` receives the progress canvas's Euler angles.
    static bool BorderOf(float y, float z, DirType& type, fw::Vector3& canvas);
    /// The facing into the plane from a door (SetActivePos): `below` when the surface's x (or z)
    /// is below the door's.
    static fw::Vector3 EntryDirOf(DirType type, bool below);

  private:
    fw::Animator* Ani() const { return playerAni.Get(); }
    void SetWalk(bool walk);
    void SetCarryWeight(float weight);
    void SetController(bool enabled);
    /// Moves the main camera by `delta` (world units); nothing without one.
    static void MoveCamera(const fw::Vector3& delta);
    /// A touch is held on the screen and the HUD's drag is under way.
    static bool Dragging(bool& touchHeld);

    fw::Vector3 canvasEuler_;   // the canvas's Euler angles on this surface (SetBorder)
    fw::TweenHandle tweenGet_;  // the running pick-up progress
    bool getting_ = false;      // a pick-up progress runs
    // Tween callbacks capture this token, not the view: they do nothing once the view is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

/// The figure's plane and object name for the run trace ("Wall/Player2D"); "<gone>" once the
/// object is destroyed.
inline std::string BusArgName(const Player2DView& figure) {
    fw::SceneObject* o = figure.go.Get();
    if (!o) return "<gone>";
    fw::Transform* parent = o->transform()->parent();
    return parent ? parent->gameObject()->name() + "/" + o->name() : o->name();
}
