// The character on the floor: facing from the stick, walking, stopping, speed, reset.
#include <cmath>

#include "engine/log/Log.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

// Sends stick, speed and reset messages to a character resting on the floor and checks the facing,
// velocity, animator and flags that result. Turning, stopping and resetting show straight after
// the message, whereas walking speed is read once a few frames have run the character's step.
// Several tests first set a flag to the opposite of the expected value, so that the check can fail
// if the message does nothing.
class PlayerMoveTest : public PlayerFixture {
  protected:
    void SetUp() override {
        StartGame();
        Settle();
    }
    float Yaw() { return T().eulerAngles().y; }
    fw::Vector3 Horizontal(const fw::Vector3& v) { return {v.x, 0, v.z}; }
};

}  // namespace

// The camera looks from (-7, 14, -7) to the origin, a yaw of 45, and the stick's angle clockwise
// from up is added: right is 90 + 45 = 135. The rows run without a reset, so a turn sets the
// facing and does not add to the last one.
TEST_F(PlayerMoveTest, StickTurnsTheCharacterByItsAnglePlusTheCameraView) {
    struct Case {
        fw::Vector2 stick;
        float yaw;
    } cases[] = {
        {{0, 1}, 45},
        {{1, 0}, 135},
        {{0, -1}, 225},
        {{-1, 0}, 315},
        // A zero stick turns like stick up; only the direction counts, not the length.
        {{0, 0}, 45},
        {{0.2f, 0.2f}, 90},
        {{0.05f, 0}, 135},
    };
    for (const auto& c : cases) {
        Drag(c.stick);
        EXPECT_NEAR(Yaw(), c.yaw, 1e-3f) << c.stick.x << ", " << c.stick.y;
        EXPECT_TRUE(P().isMove);
    }
}

TEST_F(PlayerMoveTest, StickUpWalksAlongTheDiagonalAtFullSpeed) {
    const fw::Vector3 start = T().position();
    Drag({0, 0.1f});  // a small deflection walks as fast as a full one
    Frames(60);
    const fw::Vector3 moved = Horizontal(T().position() - start);
    // One second at 4 units a second along the diagonal gives at most 4 / sqrt(2) = 2.83 on each
    // axis; 2.5 leaves room for a start that is not instant.
    EXPECT_GT(moved.x, 2.5f);
    EXPECT_NEAR(moved.x, moved.z, 1e-3f);
    EXPECT_NEAR(Horizontal(Body().velocity()).magnitude(), 4, 1e-3f);
    EXPECT_NEAR(T().position().y, 0, 0.05f) << "walking drives only the horizontal velocity";
    EXPECT_TRUE(Ani().GetBool("Walk"));

    Send::SendMsg(SendType::CtrlUp, {fw::Vector2{0, 0}});
    EXPECT_FALSE(P().isMove);
    EXPECT_TRUE(P().velocityIsZero());
    EXPECT_FALSE(Ani().GetBool("Walk"));
    const fw::Vector3 stopped = T().position();
    Frames(10);
    EXPECT_NEAR(fw::Vector3::Distance(T().position(), stopped), 0, 1e-3f);
}

// Walking speed, the Speed parameter and the trail switch together: 4, 1.2 and off against 8, 2
// and on.
TEST_F(PlayerMoveTest, DoubleSpeedSwitchesSpeedAnimationAndTrail) {
    Send::SendMsg(SendType::DoubleSpeedOn, {30.0f});
    EXPECT_TRUE(PlayerMgr::Instance().DoubleSpeed);
    EXPECT_EQ(P().speed, 8);
    EXPECT_FLOAT_EQ(Ani().GetFloat("Speed"), 2);
    EXPECT_TRUE(P().speedFx->isPlaying());
    Drag({1, 0});
    Frames(2);
    EXPECT_NEAR(Horizontal(Body().velocity()).magnitude(), 8, 1e-3f);

    // A restart resets the character but not the double speed.
    Send::SendMsg(SendType::Restart);
    EXPECT_TRUE(PlayerMgr::Instance().DoubleSpeed);
    EXPECT_EQ(P().speed, 8);

    Send::SendMsg(SendType::DoubleSpeedOff);
    EXPECT_FALSE(PlayerMgr::Instance().DoubleSpeed);
    EXPECT_EQ(P().speed, 4);
    EXPECT_FLOAT_EQ(Ani().GetFloat("Speed"), 1.2f);
    EXPECT_FALSE(P().speedFx->isPlaying());
}

TEST_F(PlayerMoveTest, WithoutControlTheStickNeitherTurnsNorStops) {
    Drag({1, 0});
    Frames(5);
    const fw::Vector3 walking = Body().velocity();
    ASSERT_GT(Horizontal(walking).magnitude(), 3.9f);

    P().handleEnable = false;
    // Cleared by hand so that a drag that still set it would show.
    P().isMove = false;
    Drag({-1, 0});
    EXPECT_NEAR(Yaw(), 135, 1e-3f);
    EXPECT_FALSE(P().isMove);

    P().isMove = true;
    Send::SendMsg(SendType::CtrlUp, {fw::Vector2{0, 0}});
    // Letting go is recorded even without control, but the body and the Walk flag keep going,
    // since stopping them needs control.
    EXPECT_FALSE(P().isMove);
    EXPECT_TRUE(Ani().GetBool("Walk"));
    EXPECT_NEAR(Body().velocity().x, walking.x, 1e-3f);
    EXPECT_NEAR(Body().velocity().z, walking.z, 1e-3f);

    // RecoverAction gives control back; a held stick then walks on in the current facing.
    P().isMove = true;
    Send::SendMsg(SendType::RecoverAction);
    EXPECT_TRUE(P().handleEnable);
}

TEST_F(PlayerMoveTest, RestartAndSkipPutTheCharacterBackAtTheStart) {
    for (SendType kind : {SendType::Restart, SendType::Skip}) {
        // Moves the character and dirties what the checks below read, so a part the reset forgets
        // shows up.
        Drag({0, 1});
        Frames(30);
        P().hasItem = true;
        P().keyTran.SetActive(true);
        Ani().SetLayerWeight(PlayerView::kCarryLayer, 1);
        Body().SetIsKinematic(true);

        Send::SendMsg(kind);
        // No frame has run since the message, so the position can be compared exactly.
        EXPECT_EQ(T().position(), fw::Vector3::zero());
        EXPECT_NEAR(Yaw(), 0, 1e-3f);
        EXPECT_TRUE(P().handleEnable);
        EXPECT_TRUE(P().canMoveDoor);
        EXPECT_FALSE(P().hasItem || P().isMove || P().isJump || P().isPickUping);
        EXPECT_FALSE(Body().isKinematic());
        EXPECT_FALSE(P().keyTran.activeSelf());
        EXPECT_FALSE(P().crateTran.activeSelf());
        EXPECT_FALSE(P().canvasTran.activeSelf());
        EXPECT_EQ(Ani().GetLayerWeight(PlayerView::kCarryLayer), 0);
        EXPECT_EQ(Ani().GetCurrentStateName(0), "Idle");
        EXPECT_FALSE(Ani().GetBool("Walk"));
        Send::SendMsg(SendType::CtrlUp, {fw::Vector2{0, 0}});
        Frames(5);
    }
}

TEST_F(PlayerMoveTest, ResetKillsARunningPickUpWithoutCompletingIt) {
    bool completed = false;
    P().handleEnable = false;
    P().tween_pickup =
        fw::TweenManager::Current().Value(0, 1, 1.0f, [](float) {}).OnComplete([&] { completed = true; });
    Frames(20);
    Send::SendMsg(SendType::Restart);
    // The tween lasts 60 frames and 20 ran before the restart, so one that survived would complete
    // within these 60.
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(P().tween_pickup.IsActive());
    EXPECT_TRUE(P().handleEnable);
}

TEST_F(PlayerMoveTest, AnOpenGiftOfferHoldsTheWalkUntilItCloses) {
    // Stands in for the gift offer: the walk only asks whether a window of that name is open.
    fw::SceneObject* o = engine.scene().CreateObject("Win_GiftWindow");
    auto* gift = o->AddComponent<BaseWindow>();
    WindowMgr::Instance().allList["GiftWindow"] = fw::Handle<BaseWindow>(gift);
    gift->hasOpen = true;
    Drag({0, 1});
    Frames(10);
    // The stick still counts as held while the speed is zero, which is why closing the window is
    // enough to walk on without a new drag.
    EXPECT_TRUE(P().isMove);
    EXPECT_TRUE(P().velocityIsZero());

    gift->hasOpen = false;
    Frames(2);
    EXPECT_NEAR(Horizontal(Body().velocity()).magnitude(), 4, 1e-3f) << "the held stick walks on";
}
