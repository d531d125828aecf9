#pragma once
// What the doors, the wall plane and the elevator ask of a flat figure. The figure (Player2DView) lives
// with the character above this module (game/README.md); the plane holds it, and each door keeps
// it, through this interface. The start-up module installs the maker that turns a "Player2D"
// object into one (Scene2DView::MakeFigure).

#include <vector>

#include "game/objects/State.h"

namespace fw {
class Transform;
}
class DoorView;

class FlatFigure {
  public:
    virtual ~FlatFigure() = default;
    /// Once, by the plane: the plane's doors (owned by the plane) and its surface.
    virtual void SetData(const std::vector<DoorView*>& doors, fw::Transform* plane2Dtran) = 0;
    /// Wears the skin in use.
    virtual void SetSkin() = 0;
    /// Back at its authored place, hidden, without control; running steps cancelled.
    virtual void Reset() = 0;
    /// Reset(), then its contact subscriptions removed.
    virtual void ClearData() = 0;
    /// The level's per-frame step.
    virtual void Update() = 0;
    /// The character hands over at the door nearest to it, carrying `state`.
    virtual void Player2dActive(State state) = 0;

    // The elevator's rider (an elevator holds its figure through this interface as well).
    /// Reset(), then shown.
    virtual void Show() = 0;
    /// Hides the carried key and crate.
    virtual void HindItems() = 0;
    /// Shows the item `state` (Key, Crate) or none (Commom) with the carry pose.
    virtual void StateSync(State state) = 0;
    /// Sends OutToDoor [this figure, `door`]: the character walks out of `door` carrying what
    /// the figure carries.
    virtual void OutToDoor(DoorView* door) = 0;
};
