#pragma once
// ElevatorView: a lift that carries the character between its doors. The character walks into
// one elevator door; the elevator's rider (a flat figure on the transport platform) takes what
// the character carries and rides, with the camera, to the other door, where the character walks
// out (OutToDoor).
//
// The elevator object's content contract, its direct children:
//   transport     the platform moved between the doors' "trigger2D" points; hidden while idle
//     Char (2)    the rider, a flat figure (the level makes its view and hands it over)
//   tag "Door"    one or more doors (a door of a single-door elevator rides back to itself)
//   tag "Button"  coloured floor buttons, linked to this elevator's fences and laser doors only
//   tag "Fence"   coloured fences
//
// A ride belongs to the elevator's current play: Reset (restart) and ClearData (teardown, skip)
// kill the camera and transport moves, hide the transport and drop the ride's end, so a ride
// interrupted by a restart never sends OutToDoor to the reset character, and one interrupted by
// a skip never calls a freed view.

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "engine/tween/TweenHandle.h"
#include "game/objects/ButtonView.h"
#include "game/objects/DoorView.h"
#include "game/objects/FenceView.h"
#include "game/objects/FlatFigure.h"
#include "game/objects/ObjectView.h"
#include "game/objects/State.h"

class ElevatorView : public ObjectView {
  public:
    /// Length of a ride and of the camera's move with it, seconds (linear).
    static constexpr float kRideTime = 2.0f;

    /// Stores the elevator object `go` (non-null) and its child "transport" (missing: an error
    /// line, and rides end at once); installs DoorView::ElevatorOnHook.
    explicit ElevatorView(fw::SceneObject* go);
    ~ElevatorView() override;

    fw::Handle<fw::SceneObject> go;                      // the elevator object
    fw::TranRef Tran;                                    // its transform
    fw::TranRef sportTran;                               // "transport": hidden while idle
    std::shared_ptr<FlatFigure> player2DView;            // the rider; null if none
    std::vector<std::shared_ptr<DoorView>> doorViews;    // the doors, in child order
    std::vector<std::shared_ptr<ButtonView>> btnViews;   // the buttons, in child order
    std::vector<std::shared_ptr<FenceView>> fenceViews;  // the fences, in child order

    /// The rider, made by the level from "transport/Char (2)" before SetData; kept until
    /// ClearData. A second rider is ignored.
    void SetRider(std::shared_ptr<FlatFigure> rider);
    /// InitItem().
    void SetData();
    /// Once: the rider shown in its skin with empty hands; one view per door (an Elevator door
    /// of this elevator holding the rider), button and fence child; the transport hidden;
    /// Match(). A second call does nothing.
    void InitItem();
    /// The colour matching over this elevator's own buttons, fences and doors.
    void Match();
    /// Restart: a running ride is stopped and dropped (transport hidden, no OutToDoor); doors,
    /// buttons and fences back to their initial state.
    void Reset();
    /// Reset(), the buttons', doors' and rider's ClearData, every list emptied, the rider
    /// dropped.
    void ClearData();
    /// The character walked into `door` carrying `state`: the rider takes the item, the camera
    /// moves by the height between `door` and the destination (the first other door, else
    /// `door`) and the transport rides from `door`'s "trigger2D" to the destination's, both in
    /// kRideTime; at the end the transport hides and the rider sends OutToDoor [rider,
    /// destination]. Nothing with a null door.
    void ElevatorOn(DoorView* door, State state);

    /// The destination of a ride from `door`: the first listed door that is not `door`, else
    /// `door` itself.
    DoorView* Destination(DoorView* door) const;
    /// True while a ride runs.
    bool riding() const { return sportTween_.IsActive(); }

    /// The elevator object (named in traces).
    fw::SceneObject* gameObject() const { return go.Get(); }

  private:
    static void OnHook(ElevatorView* elevator, DoorView* door, State state);
    void StopRide();

    bool assembled_ = false;
    fw::Vector3 sportLocal_;       // the transport's authored local position
    fw::TweenHandle sportTween_;   // the transport's ride
    fw::TweenHandle cameraTween_;  // the camera's move with it
    int serial_ = 0;               // bumped by every stop: a ride's end of an earlier play is dropped
};
