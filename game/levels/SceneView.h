#pragma once
// SceneView: one level object taken from the pool ("Scene_07(Clone)") and the views of its
// interactive objects. The level's content contract:
//
//   Scene_NN(Clone)            the level object (the pool adds "(Clone)")
//     Item_NN                  the item root; NN equals the level's two digits
//       <children by tag>      "Key", "DoorEnd", "Crate", "Scene2D", "Elevator", "Coin", "Gift",
//                              "Animal"; only direct children count, other tags are scenery
//     Guild                    optional: the guide marks, one direct child per guide stage
//
// Assembly compares each direct child of the item root with the tag table (SceneView.cpp) in the
// table's order. A level without its item root, its key or its exit door is reported once, at
// assembly, with an error line naming the level and the missing part; every later operation then
// skips that part, so restart and skip keep working on a broken level.
//
// A SceneView is a plain object owned by SceneMgr; it holds handles to the level's scene
// objects, never the objects themselves (the pool owns those).

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/levels/Scene2DView.h"
#include "game/objects/AnimalView.h"
#include "game/objects/CoinView.h"
#include "game/objects/CrateView.h"
#include "game/objects/ElevatorView.h"
#include "game/objects/EndDoorView.h"
#include "game/objects/GiftView.h"
#include "game/objects/KeyView.h"

class SceneView {
  public:
    /// A row of the tag table: children tagged `tag` are wrapped by `wrap`. Rows whose view has
    /// not been written yet have no `wrap`: their children are recognised and listed in items()
    /// (so the level's parts can be checked) but not wrapped. The views own the level's contact
    /// subscriptions: dropping a view removes them.
    struct TagRow {
        const char* tag;
        void (*wrap)(SceneView& view, fw::SceneObject* child);
    };
    /// An item-root child that matched a row of the tag table, in child order.
    struct Item {
        std::string tag;
        fw::Handle<fw::SceneObject> object;
    };

    /// Stores the level object and looks up its guide root "Guild"; nothing else yet.
    explicit SceneView(fw::SceneObject* go);
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    fw::Handle<fw::SceneObject> go;  // the level object
    std::string id;                  // the level's two digits ("07"); "" before InitItem
    /// The guide marks (direct children of "Guild"), in stage order.
    std::vector<fw::Handle<fw::SceneObject>> guildList;
    /// The exit door; null when the level has none. Kept until the view is dropped.
    std::shared_ptr<EndDoorView> EndDoor;
    /// The level's key; null when the level has none, and after ClearData.
    std::shared_ptr<KeyView> keyView;
    /// The level's crates, in child order; emptied by ClearData.
    std::vector<std::shared_ptr<CrateView>> crateViews;
    /// The level's wall planes, in child order; emptied by ClearData.
    std::vector<std::shared_ptr<Scene2DView>> scene2DViews;
    /// The level's elevators, in child order; emptied by ClearData.
    std::vector<std::shared_ptr<ElevatorView>> elevatorViews;
    /// The level's gift; null when the level has none, and after ClearData. A gift the character
    /// has taken keeps its (cleared) view until then.
    std::shared_ptr<GiftView> gift;
    /// The level's coins, in child order; emptied by ClearData.
    std::vector<std::shared_ptr<CoinView>> coinList;
    /// The level's animals, in child order; emptied by ClearData.
    std::vector<std::shared_ptr<AnimalView>> animalList;

    /// The level object's transform; null once the object is gone.
    fw::Transform* Tran() const;
    /// The item root "Item_" + id; null before InitItem, or when the level has none.
    fw::Transform* itemRootTran() const;
    /// The guide root "Guild"; null when the level has none.
    fw::Transform* guildTran() const;
    /// The level's key object (last child tagged "Key"); null when the level has none.
    fw::SceneObject* keyObject() const { return keyGo_.Get(); }
    /// The level's exit door object (last child tagged "DoorEnd"); null when it has none.
    fw::SceneObject* endDoorObject() const { return endDoorGo_.Get(); }
    /// The item-root children that matched the tag table, in child order.
    const std::vector<Item>& items() const { return items_; }

    /// Assembles the level once: the id, the item root, one view per tagged child, the guide
    /// marks. Missing parts are error lines naming the level. A second call does nothing.
    void InitItem();
    /// Returns the level's objects to their initial state (restart). The exit door, the gift
    /// and the guide marks are left as they are.
    void Reset();
    /// Resets, releases the views and returns the level object to the pool (inactive, under its
    /// parent). The view is finished afterwards; a second call does nothing.
    void ClearData();
    /// The point inside the exit door the character walks to (EndDoor.TargetPos(): door position
    /// − 0.7 × door forward, world space). Without an exit door: the level's position (and an
    /// error line).
    fw::Vector3 GetEndDoorPos() const;
    /// Gives every wall figure (wall planes first, then elevators) the skin now in use.
    void ChangeSkin();
    /// The per-frame step of the wall figure of every wall plane.
    void Player2dMove();

    /// The guide's stages, one mark each.
    static constexpr int kGuideStages = 5;
    /// Collects and hides the guide marks, then shows the current stage's mark while the guide
    /// runs. Nothing for a level without "Guild"; a "Guild" with fewer than five marks is one
    /// error line, and the stages without a mark show none.
    void Guild();
    /// Springs every shown mark out and the current stage's mark (if it has one) in.
    void NextGuild();
    /// Springs every shown mark out.
    void FinishGuild();
    /// True when the level carries guide marks (the guide level).
    bool HasGuideMarks() const;

    /// True once InitItem has run.
    bool assembled() const { return assembled_; }
    /// True once ClearData has run.
    bool cleared() const { return cleared_; }
    /// The level's name for log lines ("Scene_07(Clone)"; "<no level>" once it is gone).
    std::string LevelName() const;

    /// The tag table, in the order children are compared with it.
    static const std::vector<TagRow>& TagTable();

  private:
    void Assemble(fw::SceneObject* root);
    void CheckParts(fw::SceneObject* root);
    fw::SceneObject* Mark(int stage) const;

    fw::Handle<fw::SceneObject> itemRoot_;   // "Item_" + id
    fw::Handle<fw::SceneObject> guildRoot_;  // "Guild"
    fw::Handle<fw::SceneObject> keyGo_;      // child tagged "Key"
    fw::Handle<fw::SceneObject> endDoorGo_;  // child tagged "DoorEnd"
    std::vector<Item> items_;
    bool assembled_ = false;
    bool cleared_ = false;
};
