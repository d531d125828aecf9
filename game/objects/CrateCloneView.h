#pragma once
// CrateCloneView: a crate the character has put down, the pooled object "Crate" of group "Item"
// (Prefab/Item/Crate). The object must carry a TriggerProxy with a trigger volume on itself. A
// touch by the character (tag "Player") sends PickUpItem [ItemType::CrateClone, this view].
//
// The character owns its clones' views (crateCloneList) and calls ClearData exactly once per
// clone, which also returns the object to the pool; a pooled object handed out again reports
// only through its new view.

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ObjectView.h"
#include "game/objects/TriggerProxy.h"

class CrateCloneView : public ObjectView {
  public:
    /// Height of the crate holder above the point a crate is laid down on, world units.
    static constexpr float kLayDownDrop = 1.67f;
    /// Half the crate's outer size (its bands included), world units.
    static constexpr float kHalfSize = 0.42f;
    /// What a laid crate keeps between itself and a wall, world units.
    static constexpr float kWallGap = 0.02f;

    /// Wraps the pooled crate object `go` (non-null) and subscribes to its contacts (an error line
    /// when it has no TriggerProxy).
    explicit CrateCloneView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~CrateCloneView() override;

    fw::Handle<fw::SceneObject> go;    // the pooled crate object
    fw::TranRef Tran;                  // its transform
    fw::Handle<TriggerProxy> trigger;  // its contact component

    /// A contact began: sends PickUpItem [ItemType::CrateClone, this] when `item` is tagged
    /// "Player".
    void OnEnterGOEvent(fw::SceneObject* item);
    /// Shows the crate at (h.x + f.x, h.y - 1.67, h.z + f.z), h the world position of `holder`,
    /// the character's crate holder, and f = `forward`, its forward vector (world units); when a
    /// solid collider stands in the way it lands short of it, kWallGap clear (ClearStep), at
    /// worst right under the holder. With a null holder the crate stays where it is (error line).
    void LayDowm(fw::Transform* holder, const fw::Vector3& forward);
    /// How far (world units, 0 to |ahead|) a crate standing with its base centre at `base` can
    /// move along the level direction `ahead` (its y ignored) before its box, kHalfSize each way
    /// and square to the world's axes, comes within kWallGap of a solid collider on the default
    /// ray layers. Rays from inside a collider (the character's own) do not see it.
    static float ClearStep(const fw::Vector3& base, const fw::Vector3& ahead);
    /// Removes the contact subscription and returns the object to the pool (its parent kept).
    /// A second call does nothing.
    void ClearData();

  private:
    bool cleared_ = false;  // the object went back to the pool
};
