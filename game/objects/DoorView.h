#pragma once
// DoorView: one doorway of a wall plane (a "Door" child of a "Scene2D" object) or of an elevator.
// The character walks into an open doorway and the door hands itself to the player, which walks
// the character in and continues as the flat figure of the door's plane.
//
// The door object's content contract:
//   <door>               TriggerProxy and a trigger volume in the doorway; forward (+z) points
//                        out of the wall into the room (a Commom door) or straight up (a hatch)
//     trigger2D          tag "Trigger2D", a trigger volume on the wall surface: where the flat
//                        figure appears, and what it touches to leave through this door
//     centrelPoint       the centre of a hatch (the character sinks 3 below it)
//     outPoint           the point a character coming out of a hatch faces
//     Laser              locked doors only (name containing "Lock"): an Animator with the states
//                        "laserActiveIdle" (on) and "laserClose" (switching off)
// A missing child leaves its field empty and the positions that depend on it at the door's own
// position, with an error line when the view is made.
//
// The name gives the colour: "R" red, "Y" yellow, "C" cyan, tested in that order, each match
// overwriting the last (so C beats Y beats R); only capitals count.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ColorType.h"
#include "game/objects/DoorType.h"
#include "game/objects/FlatFigure.h"
#include "game/objects/ObjectView.h"
#include "game/objects/State.h"
#include "game/objects/TriggerProxy.h"

class ButtonView;
class ElevatorView;

class DoorView : public ObjectView {
  public:
    /// What the contact rule asks about the character, which sits above this module
    /// (game/README.md): the start-up module installs the answer.
    class Host {
      public:
        virtual ~Host() = default;
        /// The character's control flag (handleEnable); false without a character.
        virtual bool PlayerHasControl() = 0;
        /// The character's x and z velocity are exactly 0; true without a character.
        virtual bool PlayerVelocityIsZero() = 0;
    };
    /// Installs the host (kept, not owned). Without one no door takes the character in.
    static void SetHost(Host* host) { host_ = host; }

    /// How far behind the doorway the character stands inside the wall, world units.
    static constexpr float kBackDistance = 0.7f;
    /// How far in front of the doorway a character leaving it walks, world units.
    static constexpr float kForwardDistance = 1.0f;
    /// Both points are raised this much on the world vertical, world units.
    static constexpr float kRaise = 0.02f;

    /// Wraps the door object `go` (non-null): its three direct children and its contact
    /// component (missing ones logged), and subscribes the contact rule to its EnterGO.
    explicit DoorView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~DoorView() override;

    fw::Handle<fw::SceneObject> go;        // the door object
    fw::TranRef Tran;                      // its transform
    fw::TranRef triggerTran;               // "trigger2D": the figure's place on the surface
    fw::TranRef centrelPoint;              // "centrelPoint": the centre of a hatch
    fw::TranRef outTran;                   // "outPoint": what a character leaving a hatch faces
    fw::Handle<TriggerProxy> trigger_1;    // the contact component on the door object
    FlatFigure* player2DView = nullptr;    // the flat figure of this door's plane (owned there)
    ButtonView* buttonView = nullptr;      // the button that unlocks this door; null if none
    ColorType colorType = ColorType::Red;  // from the name; Red when it names no colour
    DoorType doorType = DoorType::Commom;  // kind of door
    ElevatorView* elevatorView = nullptr;  // the owning elevator (Elevator doors only)
    fw::Handle<fw::Animator> animator;     // "Laser"'s controller; locked doors only
    bool isLock = false;                   // the laser bars the door

    /// Stores `player` unless a figure is already stored, then SetDoor(), SetColorType(),
    /// SetDoorType().
    void SetData(FlatFigure* player);
    /// Locked when the name contains "Lock" (case-sensitive), taking "Laser"'s controller (a
    /// locked door without one is logged and stays locked until a button opens it).
    void SetDoor();
    /// The colour from the capitals of the name: R, then Y, then C, the last match winning.
    void SetColorType();
    /// Plane when the world forward's y lies in [0.9, 1.1], else Commom.
    void SetDoorType();
    void SetDoorType(DoorType type) { doorType = type; }
    void SetElevator(ElevatorView* elevator) { elevatorView = elevator; }
    void SetButton(ButtonView* button) { buttonView = button; }

    /// The button opened the door: "laserClose" from its start (with a laser), then unlocked.
    void OpenDoor();
    /// The button was released: "laserActiveIdle" from its start (with a laser), then locked.
    void CloseDoor();
    /// A door with a laser locks again and shows it on; a door without one is left as it is.
    void Reset();
    /// Reset(), then the contact subscription is removed.
    void ClearData();
    /// The contact rule: the character (tag "Player") with control, the door not locked, a hatch
    /// only while the character moves horizontally: sends MoveToDoor [this].
    void OnEnterGOEvent(fw::SceneObject* item);

    /// The figure of this door's plane takes over, carrying `state`; nothing without a figure.
    void Player2dActive(State state);
    /// The owning elevator takes the character, carrying `state` (ElevatorOnHook); nothing
    /// without an elevator (logged).
    void ElevatorOn(State state);
    /// How an Elevator door hands the character to its elevator: set by the elevator's module
    /// (ElevatorView::ElevatorOn(door, state), installed when an ElevatorView is made); null
    /// before that.
    static inline void (*ElevatorOnHook)(ElevatorView* elevator, DoorView* door, State state) = nullptr;

    /// Door position − 0.7 × forward, raised by 0.02: inside the wall, world space.
    fw::Vector3 DoorBackPos() const;
    /// Door position + 1.0 × forward, raised by 0.02: in the room, world space.
    fw::Vector3 DoorForwardPos() const;
    /// The world position of "outPoint"; the door's own position without it.
    fw::Vector3 SidePos() const;
    /// The world position of "centrelPoint"; the door's own position without it.
    fw::Vector3 CentrePos() const;

    /// The colour a name gives (the SetColorType rule), starting from `start`.
    static ColorType ColorOf(const std::string& name, ColorType start = ColorType::Red);
    /// The kind a world forward vector gives (the SetDoorType rule).
    static DoorType TypeOf(const fw::Vector3& forward);

  private:
    fw::Vector3 Position() const;

    static inline Host* host_ = nullptr;
};

/// The door's object name for the run trace ("Door2"); "<gone>" once the object is destroyed.
inline std::string BusArgName(const DoorView& door) {
    fw::SceneObject* o = door.go.Get();
    return o ? o->name() : std::string("<gone>");
}
