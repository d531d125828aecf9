#pragma once
// FenceView: a coloured fence that blocks the way while it is switched on. It is linked to the
// floor button of its colour inside the same wall plane or elevator (the owner does the matching);
// the button switches it off while a crate holds it down.
//
// The fence object's content contract: a solid collider on the fence object itself (the first
// collider is the one switched), and a direct child "fence" with an Animator that has the states
// "fenceActivate" (on), "fenceActivating" (switching back on) and "fenceClosing" (switching off).
// The colour comes from the object's name, as for doors and buttons ("FenceR", "FenceC", "FenceY").
//
// At set-up nothing is played: the fence shows its controller's default state and its collider as
// authored.

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ColorType.h"
#include "game/objects/ObjectView.h"

class ButtonView;

class FenceView : public ObjectView {
  public:
    /// Wraps the fence object `go` (non-null): its first collider and the Animator of its child
    /// "fence" (each missing one is an error line; the steps that need it are skipped).
    explicit FenceView(fw::SceneObject* go);

    fw::Handle<fw::SceneObject> go;        // the fence object
    fw::TranRef Tran;                      // its transform
    fw::Handle<ButtonView> btnView;        // the button that switches this fence; empty if none
    ColorType colorType = ColorType::Red;  // from the object's name
    fw::Handle<fw::Collider> collider;     // blocks the way while enabled
    fw::Handle<fw::Animator> animator;     // on the child "fence"

    /// SetType().
    void SetData();
    /// The colour from the object's name (ColorOf).
    void SetType();
    /// The button of this fence (set by the colour matching).
    void SetButton(ButtonView* btn);
    /// Switched off: plays "fenceClosing" and disables the collider, so the fence can be crossed.
    void Close();
    /// Switched on again: plays "fenceActivating" and enables the collider.
    void Activate();
    /// Back to on after a restart: plays "fenceActivate" and enables the collider.
    void Reset();
    /// True while the collider blocks the way.
    bool blocking() const;

    /// The fence object (named in traces).
    fw::SceneObject* gameObject() const { return go.Get(); }

  private:
    void Play(const char* state);
    void SetBlocking(bool on);
};
