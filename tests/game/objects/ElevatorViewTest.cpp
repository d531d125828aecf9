// Elevators over the level kit's real objects, assembled by the level: the colour matching of
// an elevator's own buttons, fences and laser doors, the ride and its end, and a restart in the
// middle of a ride or after a press.
#include <map>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/boot/PlayerComponents.h"
#include "game/objects/ElevatorView.h"
#include "game/player/Player2DView.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

class ElevatorViewTest : public ItemLevelFixture {
  protected:
    /// The usual small level and an elevator "Lift" holding a red laser door, a plain door 3
    /// higher, a red button and a red fence; `single` leaves out the plain door.
    void StartWithLift(bool single = false) {
        RegisterPlayerComponents();  // the rider's maker
        nlohmann::json lift = Piece("Elevator", "Lift", {-4, 0, 4});
        lift["children"] = {Piece("WallDoorLockR", "DoorLockR", {0, 0, -2}, 90),
                            Piece("ButtonR", "ButtonR", {2, 0, 0}), Piece("FenceR", "FenceR", {2, 0, 3})};
        if (!single) lift["children"].push_back(Piece("WallDoor", "Door2", {0, 3, 2}, 90));
        StartWith({Piece("Key", "Key", kKeyAt), Piece("DoorEnd", "DoorEnd", kDoorAt, 180), lift});
        ASSERT_EQ(Level().elevatorViews.size(), 1u);
        ev = Level().elevatorViews[0].get();
        Send::RegisterMsg(SendType::OutToDoor, BroadcastCallBack::Bind(this, 300, [this](const BoxedArgs& a) {
                              out.push_back({Unbox<Player2DView*>(a, 0), Unbox<DoorView*>(a, 1)});
                              camYAtOut.push_back(camera->transform()->position().y);
                          }));
    }
    static std::string LaserState(DoorView* door) { return door->animator->GetCurrentStateName(0); }

    ElevatorView* ev = nullptr;
    std::vector<std::pair<Player2DView*, DoorView*>> out;  // every OutToDoor, in order
    std::vector<float> camYAtOut;                          // the camera's height at each of them
};

// The elevator's button is linked to its own laser door and fence, never to the plain door; its
// doors are Elevator doors of this elevator holding the rider.
TEST_F(ElevatorViewTest, ItsButtonsMatchItsOwnFencesAndLaserDoors) {
    StartWithLift();
    ASSERT_EQ(ev->doorViews.size(), 2u);
    ASSERT_EQ(ev->btnViews.size(), 1u);
    ASSERT_EQ(ev->fenceViews.size(), 1u);
    ASSERT_TRUE(ev->player2DView);
    ButtonView* btn = ev->btnViews[0].get();
    DoorView* laser = ev->doorViews[0].get();
    DoorView* plain = ev->doorViews[1].get();
    EXPECT_EQ(btn->doorView.Get(), laser);
    EXPECT_EQ(btn->fenceView.Get(), ev->fenceViews[0].get());
    EXPECT_EQ(laser->buttonView, btn);
    EXPECT_EQ(plain->buttonView, nullptr);
    for (DoorView* d : {laser, plain}) {
        EXPECT_EQ(d->doorType, DoorType::Elevator);
        EXPECT_EQ(d->elevatorView, ev);
        EXPECT_EQ(d->player2DView, ev->player2DView.get());
    }
    EXPECT_FALSE(ev->sportTran.activeSelf()) << "the transport waits hidden";
}

// A ride from the laser door goes to the other door (a single-door elevator back to the same
// one): the transport shows from its "trigger2D" and arrives at the destination's after 2 s,
// hides, and the rider, carrying the character's item, sends OutToDoor once. The camera keeps
// following the character throughout and rises by the doors' difference in height, whatever
// height their "trigger2D" points sit at.
class ElevatorRideTest : public ElevatorViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ElevatorRideTest, ARideEndsAtTheOtherDoorOrBackAtItsOnlyOne) {
    const bool single = GetParam();
    {
        StartWithLift(single);
        DoorView* from = ev->doorViews[0].get();
        DoorView* to = single ? from : ev->doorViews[1].get();
        // The destination's transport point sits higher in its door than the start's does.
        if (!single)
            to->triggerTran->SetLocalPosition(to->triggerTran->localPosition() + fw::Vector3{0, 0.5f, 0});
        const float camY = camera->transform()->position().y;
        const float rise = to->Tran->position().y - from->Tran->position().y;
        ev->ElevatorOn(from, State::Key);
        auto* rider = dynamic_cast<Player2DView*>(ev->player2DView.get());
        ASSERT_NE(rider, nullptr);
        EXPECT_EQ(rider->GetState(), State::Key);
        EXPECT_TRUE(ev->sportTran.activeSelf());
        EXPECT_LT(fw::Vector3::Distance(ev->sportTran->position(), from->triggerTran->position()), 1e-4f);
        Frames(119);
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(CameraMgr::Instance().isPlayer3D) << "the camera still follows during the ride";
        Frames(2);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].first, rider);
        EXPECT_EQ(out[0].second, to);
        EXPECT_FALSE(ev->sportTran.activeSelf());
        EXPECT_LT(fw::Vector3::Distance(ev->sportTran->position(), to->triggerTran->position()), 1e-3f);
        EXPECT_NEAR(rise, single ? 0.0f : 3.0f, 1e-4f);
        ASSERT_EQ(camYAtOut.size(), 1u);
        EXPECT_NEAR(camYAtOut[0] - camY, rise, 1e-3f);
        Frames(60);
        EXPECT_EQ(out.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoDoorsAndOne, ElevatorRideTest, ::testing::Bool());

// A restart during a ride stops it where it is: the transport hides and no OutToDoor ever
// comes. A restart after a press locks the elevator's laser door again, raises the button and
// switches its fence back on.
TEST_F(ElevatorViewTest, ARestartStopsTheRideAndLocksTheLaserDoorAgain) {
    StartWithLift();
    DoorView* laser = ev->doorViews[0].get();
    ev->ElevatorOn(ev->doorViews[1].get(), State::Commom);
    Frames(60);
    Level().Reset();
    EXPECT_FALSE(ev->sportTran.activeSelf());
    EXPECT_FALSE(ev->riding());
    Frames(120);
    EXPECT_TRUE(out.empty());

    ButtonView* btn = ev->btnViews[0].get();
    btn->PressOn(nullptr);
    Frames(40);
    EXPECT_FALSE(laser->isLock);
    EXPECT_FALSE(ev->fenceViews[0]->blocking());
    Level().Reset();
    EXPECT_TRUE(laser->isLock);
    EXPECT_EQ(LaserState(laser), "laserActiveIdle");
    EXPECT_FALSE(btn->isDown());
    EXPECT_TRUE(ev->fenceViews[0]->blocking());
}

}  // namespace
