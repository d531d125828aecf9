#pragma once
// Scene2DView: one wall plane of a level (a "Scene2D" child of the item root) and the views of
// what lies in it. The plane's content contract, its direct children by tag:
//
//   "Plane2D"   exactly one: the wall surface (a mesh)        -> plane2DTran
//   "Door"      one or two: doors into and out of the plane   -> doorViews (DoorView)
//   "Player2D"  exactly one: the flat figure                  -> player2DView (Player2DView)
//   "Button"    any: coloured floor buttons                   -> btnViews
//   "Fence"     any: coloured fences                          -> fenceViews
//   "Crate"     any: crates lying in the plane                -> crates, if active at assembly
// Deeper descendants are not examined; other tags are ignored. A plane without a figure or
// without doors is reported once at assembly and then left alone by every later call.
//
// Buttons of a colour hold down the fences and laser doors of that colour: MatchColours links
// every button to the fences of its colour and then to the locked doors of its colour (a button
// keeps the last match of each kind; every match records the button).

#include <memory>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ButtonView.h"
#include "game/objects/DoorView.h"
#include "game/objects/FenceView.h"
#include "game/objects/FlatFigure.h"
#include "game/objects/MatchColours.h"

class Scene2DView {
  public:
    /// Stores the wall-plane object `go` (non-null); nothing is looked up yet.
    explicit Scene2DView(fw::SceneObject* go);
    ~Scene2DView();
    Scene2DView(const Scene2DView&) = delete;
    Scene2DView& operator=(const Scene2DView&) = delete;

    fw::Handle<fw::SceneObject> go;                      // the wall-plane object
    fw::TranRef Tran;                                    // its transform
    std::shared_ptr<FlatFigure> player2DView;            // the plane's flat figure; null if none
    std::vector<std::shared_ptr<DoorView>> doorViews;    // the doors, in child order
    std::vector<std::shared_ptr<ButtonView>> btnViews;   // the buttons, in child order
    std::vector<std::shared_ptr<FenceView>> fenceViews;  // the fences, in child order
    std::vector<fw::TranRef> crates;                     // crates active at assembly
    fw::TranRef plane2DTran;                             // the wall surface

    /// Assembles the plane once: the tag walk, the figure's and the doors' SetData, the colour
    /// matching. A second call on an assembled plane does nothing.
    void InitSceneItem();
    /// Doors, buttons, fences back to their initial state (a pending button change dropped); every listed
    /// crate shown again; the figure reset.
    void Reset();
    /// Reset(), the doors' and buttons' ClearData, the figure's ClearData, then every list
    /// emptied and the figure dropped.
    void ClearData();

    /// The plane's doors as plain pointers, in child order.
    std::vector<DoorView*> Doors() const;

    /// The colour rule (MatchColours in game/objects/MatchColours.h) over the given lists.
    template <class Button, class Fence, class Door>
    static void MatchColours(const std::vector<Button*>& buttons, const std::vector<Fence*>& fences,
                             const std::vector<Door*>& doors) {
        ::MatchColours(buttons, fences, doors);
    }

    /// Makes the flat figure of a "Player2D" child; installed by the start-up module (the figure
    /// lives with the character, above this module). Without it a plane has no figure (logged).
    static inline std::shared_ptr<FlatFigure> (*MakeFigure)(fw::SceneObject* child) = nullptr;

    /// Links this plane's buttons, fences and locked doors by colour (MatchColours over its
    /// own lists only: a button never reaches a fence or door of another plane or elevator).
    void Match();

  private:
    bool assembled_ = false;
};
