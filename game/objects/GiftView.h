#pragma once
// GiftView: a gift box lying in the level (tag "Gift" under the item root, at most one). The
// character's touch sends PickUpGift [this]; the character, when it has control, opens the gift
// offer and removes the gift (ClearData). A restart does not bring a taken gift back.
//
// The gift object's content contract: a TriggerProxy with a trigger volume on the object itself.

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ObjectView.h"
#include "game/objects/TriggerProxy.h"

class GiftView : public ObjectView {
  public:
    /// Wraps the gift object `go` (non-null): its TriggerProxy (missing: an error line, the gift
    /// never reports), and subscribes to the contact starts.
    explicit GiftView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~GiftView() override;

    fw::Handle<fw::SceneObject> go;    // the gift object
    fw::TranRef Tran;                  // its transform
    fw::Handle<TriggerProxy> trigger;  // its contact component

    /// Shows the gift object.
    void SetData();
    /// Removes the gift from the level: hidden, the contact subscription removed.
    void ClearData();
    /// A contact began: sends PickUpGift [this] for the character (tag "Player").
    void OnEnterGOEvent(fw::SceneObject* item);

    /// The gift object (named in traces).
    fw::SceneObject* gameObject() const { return go.Get(); }
};
