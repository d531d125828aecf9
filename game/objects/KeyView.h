#pragma once
// KeyView: a key object, either the level's key (tag "Key" under the item root) or the
// character's own carried key ("Char/Key", wrapped by the character as `originalKey`).
//
// The key object must carry a TriggerProxy with a trigger volume on the object itself. A touch by
// the character (tag "Player") sends PickUpItem [ItemType::Key, this view]; whether the key is
// taken is the character's decision.
//
// The view subscribes to its contacts when it is made and keeps the subscription while it lives:
// a key hidden by ClearData reports again once it is shown (a restart needs that). Its destructor
// removes the subscription, so a level object reused from the pool reports only through the view
// that wraps it now.

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ObjectView.h"
#include "game/objects/TriggerProxy.h"

class KeyView : public ObjectView {
  public:
    /// Height of a carried key above the point it is laid down on, world units.
    static constexpr float kLayDownDrop = 1.67f;

    /// Wraps the key object `go` (non-null): its parent and local position now, its contact
    /// component (an error line when it has none: the key then never reports).
    explicit KeyView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~KeyView() override;

    fw::Handle<fw::SceneObject> go;    // the key object
    fw::TranRef Tran;                  // its transform
    fw::TranRef originalParent;        // its parent when the view was made
    fw::Vector3 originalPos;           // its local position when the view was made
    fw::Handle<TriggerProxy> trigger;  // its contact component

    /// Reset().
    void SetData();
    /// Shows the key object.
    void Reset();
    /// Hides the key object; the contact subscription stays.
    void ClearData();
    /// A contact began: sends PickUpItem [ItemType::Key, this] when `item` is tagged "Player".
    void OnEnterGOEvent(fw::SceneObject* item);
    /// The carried key is shown under the character again: active, back under originalParent
    /// (world pose kept), then at originalPos locally.
    void PickUp();
    /// The carried key is put down: re-parented to the pool root keeping its world position p,
    /// then placed at (p.x + f.x, p.y - 1.67, p.z + f.z), f = `forward`, the character's forward
    /// vector (world units).
    void LayDowm(const fw::Vector3& forward);
};
