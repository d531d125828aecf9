// How an attempt ends: the walk into the opened exit door, and the two deaths, with what a
// restart or skip does to a death still running.
#include "tests/game/player/ItemLevelFixture.h"

namespace {

class PlayerEndTest : public ItemLevelFixture {
  protected:
    bool FailWindowOpened() const { return log.Contains(fw::LogLevel::Info, "level failed window opens"); }
    void StandInDoor() { Place({kDoorAt.x, 0, kDoorAt.z - 0.3f}); }
};

TEST_F(PlayerEndTest, TheExitWalkWaitsOneSecondWalksOneSecondAndClosesTheDoor) {
    StartDefault();
    Watch(SendType::HindMainUI);
    Watch(SendType::CloseDoor);
    TakeKey();
    Frames(60);  // the key's sparkles are gone
    ASSERT_TRUE(Sparkles().empty());
    StandInDoor();
    ASSERT_GT(FramesUntil([&] { return Level().EndDoor->isOpen; }, 5), 0);
    ASSERT_EQ(Sparkles().size(), 1u) << "the door opens with sparkles in its doorway";
    EXPECT_NEAR(Sparkles()[0]->transform()->position().z, kDoorAt.z, 0.05f);
    EXPECT_FALSE(P().handleEnable);
    EXPECT_FALSE(P().keyTran.activeSelf());
    EXPECT_TRUE(Body().isKinematic());
    EXPECT_EQ(Seen(SendType::HindMainUI), 1);
    const fw::Vector3 start = T().position();
    Frames(59);
    EXPECT_LT(fw::Vector3::Distance(T().position(), start), 1e-4f);
    // The walk: 1 s to the point 0.7 behind the door, then CloseDoor, and the window a second later.
    const int walked = FramesUntil([&] { return Seen(SendType::CloseDoor) > 0; }, 120);
    EXPECT_EQ(walked, 61);
    EXPECT_NEAR(fw::Vector3::Distance(T().position(), Level().GetEndDoorPos()), 0, 1e-3f);
    EXPECT_NEAR(Level().GetEndDoorPos().z, kDoorAt.z + 0.7f, 1e-4f);
    EXPECT_FALSE(P().handleEnable);
}

TEST_F(PlayerEndTest, DoubleSpeedIsReadWhenTheWalkIsRequested) {
    StartDefault();
    Watch(SendType::CloseDoor);
    TakeKey();
    Send::SendMsg(SendType::DoubleSpeedOn);
    StandInDoor();
    ASSERT_GT(FramesUntil([&] { return Level().EndDoor->isOpen; }, 5), 0);
    // 0.5 s of waiting, then the 1 s walk.
    EXPECT_EQ(FramesUntil([&] { return Seen(SendType::CloseDoor) > 0; }, 200), 90);

    // Switched on during the wait it changes nothing.
    Level().EndDoor->SetData();
    Send::SendMsg(SendType::DoubleSpeedOff);
    Restart();
    TakeKey();
    StandInDoor();
    ASSERT_GT(FramesUntil([&] { return Level().EndDoor->isOpen; }, 5), 0);
    Send::SendMsg(SendType::DoubleSpeedOn);
    EXPECT_EQ(FramesUntil([&] { return Seen(SendType::CloseDoor) > 1; }, 200), 120);
}

TEST_F(PlayerEndTest, TheExitDoorRefusesALaidKeyACarriedCrateAJumpAndNoControl) {
    StartDefault();
    Watch(SendType::OpenDoor);
    TakeKey();
    EXPECT_TRUE(P().CanOpenEndDoor());
    EXPECT_EQ(P().SetState(), State::Key);

    P().handleEnable = false;
    EXPECT_FALSE(P().CanOpenEndDoor());
    P().handleEnable = true;
    Ani().Play("jump_2_air", 0);
    EXPECT_FALSE(P().CanOpenEndDoor());
    Ani().Play("Idle", 0);

    // Put down, the key lies in the level and no longer counts as held.
    T().SetEulerAngles({0, 180, 0});
    Send::SendMsg(SendType::LayDowmItem);
    Frames(20);
    EXPECT_TRUE(P().keyTran.activeSelf());
    EXPECT_FALSE(P().CanOpenEndDoor());
    EXPECT_EQ(P().SetState(), State::Commom);
    StandInDoor();
    Frames(60);
    EXPECT_EQ(Seen(SendType::OpenDoor), 0);

    // Taken up again from where it lies, it hangs under the character and counts again.
    const fw::Vector3 lying = P().keyTran->position();
    Place({0, 0, 0});
    Frames(2);
    Place({lying.x, 0, lying.z});
    Frames(70);
    EXPECT_EQ(P().keyTran->parent(), P().Tran.get());
    EXPECT_TRUE(P().CanOpenEndDoor());
    T().SetEulerAngles({0, 180, 0});
    Send::SendMsg(SendType::LayDowmItem);
    Frames(20);

    // A crate instead of the key does not open it either.
    Place({kCrateAt.x - 0.7f, 0, kCrateAt.z});
    Frames(70);
    EXPECT_EQ(P().SetState(), State::Crate);
    StandInDoor();
    Frames(30);
    EXPECT_EQ(Seen(SendType::OpenDoor), 0);
}

TEST_F(PlayerEndTest, StateSyncHandsTheFiguresItemToTheCharacter) {
    StartDefault();
    P().StateSync(State::Crate);
    EXPECT_TRUE(P().crateTran.activeSelf());
    EXPECT_TRUE(P().hasItem);
    EXPECT_FLOAT_EQ(Ani().GetLayerWeight(PlayerView::kCarryLayer), 1);
    P().StateSync(State::Key);
    EXPECT_FALSE(P().crateTran.activeSelf());
    EXPECT_TRUE(P().keyTran.activeSelf());
    EXPECT_EQ(P().SetState(), State::Key);
    P().StateSync(State::Commom);
    EXPECT_FALSE(P().keyTran.activeSelf());
    EXPECT_FLOAT_EQ(Ani().GetLayerWeight(PlayerView::kCarryLayer), 0);
    EXPECT_TRUE(P().hasItem);  // Commom leaves hasItem alone
}

TEST_F(PlayerEndTest, AnAnimalKillsPlaysDeathAfterHalfASecondAndOpensTheFailWindowAfterTwo) {
    StartDefault();
    TakeKey();
    Send::SendMsg(SendType::AcrossAnimal, {nullptr});
    EXPECT_FALSE(P().handleEnable);
    EXPECT_FALSE(P().keyTran.activeSelf());
    Frames(30);
    EXPECT_EQ(Ani().GetCurrentStateName(0), "death");
    Frames(89);
    EXPECT_FALSE(FailWindowOpened());
    Frames(1);
    EXPECT_TRUE(FailWindowOpened());
}

TEST_F(PlayerEndTest, DrowningSinksOneUnitOverTwoSecondsThenOpensTheFailWindow) {
    StartDefault();
    Watch(SendType::CancelFollow);
    Place({2, 0, 2});
    Settle();
    const fw::Vector3 at = T().position();
    Send::SendMsg(SendType::DrownWater);
    EXPECT_EQ(Seen(SendType::CancelFollow), 1);
    EXPECT_TRUE(Body().isKinematic());
    EXPECT_EQ(Ani().GetCurrentStateName(0), "drown");
    Frames(60);
    EXPECT_NEAR(T().position().y, at.y - 0.5f, 1e-3f);
    EXPECT_FALSE(FailWindowOpened());
    Frames(60);
    EXPECT_NEAR(T().position().y, at.y - 1, 1e-4f);
    EXPECT_TRUE(FailWindowOpened());
}

// A restart (or skip) during a death ends it: no fail window over the fresh level, and the
// character stays where the reset put it.
TEST_F(PlayerEndTest, ARestartCancelsWhatADeathStarted) {
    StartDefault();
    for (SendType death : {SendType::AcrossAnimal, SendType::DrownWater}) {
        SCOPED_TRACE(static_cast<int>(death));
        Place({2, 0, 2});
        Settle();
        Send::SendMsg(death, {nullptr});
        Frames(40);
        Restart();
        EXPECT_TRUE(P().handleEnable);
        Frames(180);
        EXPECT_FALSE(FailWindowOpened());
        EXPECT_LT(fw::Vector3::Distance(T().position(), {0, 0, 0}), 0.05f);
        EXPECT_NE(Ani().GetCurrentStateName(0), "death");
        EXPECT_TRUE(P().handleEnable);
        EXPECT_FALSE(Body().isKinematic());
    }
    // The splash of the drowning cut short is back in the pool.
    EXPECT_EQ(ObjectPool::Instance().poolDic["fx_WaterSplash(Clone)"].size(), 1u);
}

// After a death nothing but the reset gives control back: not a landing, not a pick-up's end,
// not a lay-down's end, not the end of a button's cut-scene.
TEST_F(PlayerEndTest, ADeadCharacterGetsNoControlBackUntilTheReset) {
    StartDefault();
    Place(kKeyAt);
    Frames(20);  // picking up
    ASSERT_TRUE(P().isPickUping);
    Send::SendMsg(SendType::AcrossAnimal, {nullptr});
    Frames(60);
    EXPECT_FALSE(P().handleEnable);
    Send::SendMsg(SendType::RecoverAction);
    EXPECT_FALSE(P().handleEnable);

    Restart();
    TakeKey();
    Send::SendMsg(SendType::LayDowmItem);
    Send::SendMsg(SendType::DrownWater);
    Frames(30);
    EXPECT_FALSE(P().handleEnable);

    // A fall that lands after the death.
    Restart();
    Place({0, 3, 0});
    ASSERT_GT(FramesUntil([&] { return P().isJump; }, 60), 0);
    Send::SendMsg(SendType::AcrossAnimal, {nullptr});
    Frames(120);
    EXPECT_FALSE(P().handleEnable);
    Restart();
    EXPECT_TRUE(P().handleEnable);
}

}  // namespace

// The exit door in its frame, approached from straight ahead and from the sides: the stick is
// let go as soon as the character stands in the doorway, and the door opens for it there.
// Standing still counts too: a key taken up inside the doorway opens the door once the pick-up
// has given control back, without another step.
TEST_F(PlayerEndTest, TheExitDoorOpensForACharacterThatStopsInTheDoorwayFromAnyAngle) {
    StartWith({Piece("Key", "Key", kKeyAt), Piece("DoorEnd", "DoorEnd", kDoorAt, 180),
               Piece("DoorFrame", "Frame", kDoorAt, 180)});
    Watch(SendType::OpenDoor);
    // The stick turns by 45 degrees: stick (0, 1) walks along world (1, 1).
    const auto stickFor = [](fw::Vector3 d) {
        d.y = 0;
        d = d.normalized();
        const float c = std::cos(0.785398f), s = std::sin(0.785398f);
        return fw::Vector2{d.x * c - d.z * s, d.x * s + d.z * c};
    };
    for (float degrees : {0.f, 25.f, -25.f, 50.f, -50.f}) {
        SCOPED_TRACE(degrees);
        Level().EndDoor->SetData();
        TakeKey();
        const float rad = degrees * 3.14159265f / 180, r = 2.5f;
        Place({kDoorAt.x - r * std::sin(rad), 0, kDoorAt.z - r * std::cos(rad)});
        Frames(5);
        const int before = Seen(SendType::OpenDoor);
        // Steer to the doorway's middle; stop on arrival (the opening also ends the walk).
        const fw::Vector3 doorway{kDoorAt.x, 0, kDoorAt.z - 0.4f};
        for (int i = 0; i < 150 && Seen(SendType::OpenDoor) == before; ++i) {
            const fw::Vector3 to = doorway - T().position();
            if (std::hypot(to.x, to.z) < 0.1f) break;
            Drag(stickFor(to));
            Frames(1);
        }
        Send::SendMsg(SendType::CtrlUp, {fw::Vector2{0, 0}});
        EXPECT_GT(FramesUntil([&] { return Seen(SendType::OpenDoor) > before; }, 30), 0);
        EXPECT_EQ(Seen(SendType::OpenDoor), before + 1);
        Restart();
        Frames(5);
    }

    // A key lying in the doorway: the character stands on it, takes it and opens the door.
    Level().EndDoor->SetData();
    const int before = Seen(SendType::OpenDoor);
    Level().keyView->Tran->SetPosition({kDoorAt.x, 0, kDoorAt.z - 0.5f});
    Place({kDoorAt.x, 0, kDoorAt.z - 0.5f});
    Frames(30);
    EXPECT_TRUE(P().isPickUping);
    EXPECT_EQ(Seen(SendType::OpenDoor), before);
    EXPECT_GT(FramesUntil([&] { return Seen(SendType::OpenDoor) > before; }, 90), 0);
    EXPECT_TRUE(P().velocityIsZero());
}
