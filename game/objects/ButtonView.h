#pragma once
// ButtonView: a coloured floor button that stays down while a crate sits on it. The character
// puts its carried crate on it (PressOn) and takes it back (BtnUp); each runs the same cut-scene:
//
//   t = 0     MoveToOffice [OfficePos()]: the camera pans to what the button drives; the crate
//             model shows (or hides) and "btnPress" (or "btnUp") plays
//   t = 0.5   the linked laser door opens (OpenDoor) or locks again (CloseDoor), and the linked
//             fence switches off (Close) or on again (Activate)
//   t = 1.3   RecoverView: the camera glides back, then RecoverAction gives control back
//
// The button object's content contract: a TriggerProxy with a trigger volume and an Animator with
// the states "btnUp" and "btnPress" on the object itself, and a direct child "Crate" (the crate
// model shown while the button is down). Its colour comes from its name ("ButtonR", "ButtonC",
// "ButtonY"); the owner (a wall plane or an elevator) links it to the fence and the locked door
// of its colour.
//
// A restart or teardown (Reset, ClearData) drops a pending door and fence change: a button that
// is up after a restart never opens its door nor switches its fence off. The RecoverView step is kept,
// because it is what brings the camera back to its normal size after the pan.

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ColorType.h"
#include "game/objects/ObjectView.h"
#include "game/objects/TriggerProxy.h"

class CrateView;
class DoorView;
class FenceView;

class ButtonView : public ObjectView {
  public:
    /// From the press (or release) to the fence change, seconds.
    static constexpr float kChangeDelay = 0.5f;
    /// From the fence change to RecoverView, seconds.
    static constexpr float kRecoverDelay = 0.8f;

    /// Wraps the button object `go` (non-null): its TriggerProxy, its Animator and its child
    /// "Crate" (each missing one is an error line; the steps that need it are skipped), and
    /// subscribes to the contact starts.
    explicit ButtonView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~ButtonView() override;

    fw::Handle<fw::SceneObject> go;        // the button object
    fw::TranRef Tran;                      // its transform
    fw::Handle<DoorView> doorView;         // the locked door this button opens; empty if none
    fw::Handle<FenceView> fenceView;       // the fence this button switches; empty if none
    ColorType colorType = ColorType::Red;  // from the object's name
    fw::TranRef crateTran;                 // "Crate": the crate model shown while pressed
    fw::Handle<fw::Animator> animator;     // states "btnUp" and "btnPress"
    fw::Handle<TriggerProxy> trigger;      // the contact component

    /// SetType(), then Reset().
    void SetData();
    /// The colour from the object's name (ColorOf).
    void SetType();
    /// Up: the crate model hidden, "btnUp" from its start; a pending fence change is dropped.
    void Reset();
    /// Reset(), then removes the contact subscription.
    void ClearData();
    /// The locked door this button opens (set by the colour matching).
    void SetDoor(DoorView* door);
    /// The fence this button switches (set by the colour matching).
    void SetFence(FenceView* fence);
    /// A contact began: for the character (tag "Player") sends TryPickUpCrate [this] while the
    /// crate model shows, else TryOpenDoor [this].
    void OnEnterGOEvent(fw::SceneObject* item);
    /// The character has put its crate on the button; `crate` (the level crate it came from, or
    /// null) plays no part: the button shows its own crate model. Runs the cut-scene above.
    void PressOn(CrateView* crate);
    /// The character has taken the crate back: the crate model hides, "btnUp", the cut-scene.
    void BtnUp();
    /// The camera's target: the linked door's world position, else the linked fence's, else
    /// the world origin.
    fw::Vector3 OfficePos() const;
    /// True while the crate model shows (the button is down).
    bool isDown() const { return crateTran.activeSelf(); }

    /// The button object (named in traces).
    fw::SceneObject* gameObject() const { return go.Get(); }

  private:
    /// MoveToOffice, then `change` at +0.5 s unless a Reset came first, then RecoverView at
    /// +1.3 s in any case.
    void CutScene(bool down);
    void Play(const char* state);

    int serial_ = 0;  // bumped by Reset: a pending change of an earlier press is dropped
};
