#pragma once
// CrateView: a crate object, either a level crate (tag "Crate" under the item root) or the
// character's own carried crate ("Char/Crate", wrapped by the character as `originalCrate`).
//
// The crate object must carry a TriggerProxy with a trigger volume on the object itself and at
// least one solid collider (the last solid one is the crate's `collider`). A touch by the
// character (tag "Player") sends PickUpItem [ItemType::Crate, this view] while `canPick` is set;
// the carried crate has it cleared, so it never reports.
//
// ClearData removes the contact subscription (the level is being left); so does the destructor,
// for every subscription the view made.

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ObjectView.h"
#include "game/objects/TriggerProxy.h"

class CrateView : public ObjectView {
  public:
    /// Wraps the crate object `go` (non-null): its parent, local position and local Euler angles
    /// now, and its contact component (an error line when it has none).
    explicit CrateView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~CrateView() override;

    fw::Handle<fw::SceneObject> go;     // the crate object
    fw::TranRef Tran;                   // its transform
    fw::TranRef originalParent;         // its parent when the view was made
    fw::Handle<fw::Collider> collider;  // its last solid collider (SetCollider)
    fw::Vector3 originalPos;            // local position when the view was made
    fw::Vector3 originalRot;            // local Euler angles when the view was made, degrees
    fw::Handle<TriggerProxy> trigger;   // its contact component
    bool canPick = false;               // a touch by the character reports a pick-up

    /// canPick = true, then SetCollider().
    void SetData();
    /// Keeps the last collider of the crate object that is not a trigger (none: an error line,
    /// and the crate has no solid collider to switch).
    void SetCollider();
    /// Back at the authored place: active, under originalParent, originalPos and originalRot,
    /// canPick set, collider enabled.
    void Reset();
    /// Shows the crate object.
    void Show();
    /// Hides the crate object.
    void Hind();
    /// Reset(), removes the contact subscription, hides the object.
    void ClearData();
    /// A contact began: sends PickUpItem [ItemType::Crate, this] when `item` is tagged "Player"
    /// and canPick is set.
    void OnEnterGOEvent(fw::SceneObject* item);
    /// The carried crate is shown under the character: active, re-parented to `carrier`, the
    /// character's transform (world pose kept), at the local position of `holder`, its crate
    /// holder; collider disabled, canPick cleared. With either null only the collider and canPick
    /// change (error line).
    void PickUp(fw::Transform* carrier, fw::Transform* holder);
};
