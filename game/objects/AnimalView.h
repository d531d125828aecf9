#pragma once
// AnimalView: an animal standing in the level (tag "Animal" under the item root). At every
// contact start by the character it turns to face it (about the vertical axis only), plays
// "Attack" and sends AcrossAnimal [this]; the character dies and the level failed window follows.
// A restart puts it back at its authored pose; its animation is left as it is.
//
// The animal object's content contract: a TriggerProxy with a trigger volume on the object itself
// and a direct child "Animal" with an Animator that has the state "Attack".

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ObjectView.h"
#include "game/objects/TriggerProxy.h"

class AnimalView : public ObjectView {
  public:
    /// Wraps the animal object `go` (non-null): its parent, local position and Euler angles now,
    /// its TriggerProxy and the Animator of its child "Animal" (missing ones are error lines), and
    /// subscribes to the contact starts.
    explicit AnimalView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~AnimalView() override;

    fw::Handle<fw::SceneObject> go;     // the animal object
    fw::TranRef Tran;                   // its transform
    fw::Handle<TriggerProxy> trigger;   // its contact component
    fw::Vector3 originalPos;            // local position when the view was made
    fw::Vector3 originalRot;            // local Euler angles when the view was made, degrees
    fw::TranRef originalParent;         // parent when the view was made
    fw::Handle<fw::Animator> animator;  // on the child "Animal"
    fw::TranRef target;                 // the character that touched it last (it faces it)

    /// Show().
    void SetData();
    /// Shows the animal object.
    void Show();
    /// Hides the animal object.
    void Hind();
    /// Shown, under originalParent at originalPos and originalRot. The animation is not reset.
    void Reset();
    /// Reset(), the contact subscription removed, the object hidden.
    void ClearData();
    /// Faces the character that touched it (`target`; its yaw only: the x and z angles become 0)
    /// and plays "Attack" from its start. Before any touch only the animation plays.
    void Attack();
    /// A contact began: for the character (tag "Player") Attack(), then AcrossAnimal [this].
    void OnEnterGOEvent(fw::SceneObject* item);

    /// The animal object (named in traces).
    fw::SceneObject* gameObject() const { return go.Get(); }
};
