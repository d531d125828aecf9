// Floor buttons and fences over the level kit's real objects: the character puts its crate on a
// button and takes it back, and the linked fence follows the button's cut-scene.
#include <map>
#include <vector>

#include "game/objects/ButtonView.h"
#include "game/objects/DoorView.h"
#include "game/objects/FenceView.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

class ButtonFenceTest : public ItemLevelFixture {
  protected:
    static constexpr fw::Vector3 kButtonAt{-4, 0, 4};
    static constexpr fw::Vector3 kFenceAt{6, 0, 6};

    /// The usual small level with a red button and a red fence (turned across the diagonal the
    /// character walks along), wrapped and linked as their owner does.
    void StartWithButton() {
        StartWith({Piece("Key", "Key", kKeyAt), Piece("Crate", "Crate", kCrateAt),
                   Piece("DoorEnd", "DoorEnd", kDoorAt, 180), Piece("ButtonR", "ButtonR", kButtonAt),
                   Piece("FenceR", "FenceR", kFenceAt, 45)});
        button = std::make_shared<ButtonView>(Level().itemRootTran()->Find("ButtonR")->gameObject());
        fence = std::make_shared<FenceView>(Level().itemRootTran()->Find("FenceR")->gameObject());
        button->SetData();
        fence->SetData();
        button->SetFence(fence.get());
        fence->SetButton(button.get());
        for (SendType t : {SendType::TryOpenDoor, SendType::TryPickUpCrate, SendType::MoveToOffice,
                           SendType::RecoverView, SendType::RecoverAction})
            Send::RegisterMsg(t, BroadcastCallBack::Bind(this, 200 + static_cast<std::uintptr_t>(t),
                                                         [this, t](const BoxedArgs& a) {
                                                             at[t].push_back(frame);
                                                             if (t == SendType::MoveToOffice)
                                                                 office.push_back(Unbox<fw::Vector3>(a, 0));
                                                         }));
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            Frames(1);
        }
    }
    /// Carries the level crate (touch, then the 1 s pick-up).
    void TakeCrate() {
        Place({kCrateAt.x - 0.9f, 0, kCrateAt.z});
        Step(70);
        ASSERT_TRUE(P().hasItem);
    }
    /// The first frame of `t` after frame `from`; -1 when none.
    int First(SendType t, int from = 0) {
        for (int f : at[t])
            if (f > from) return f;
        return -1;
    }
    std::string FenceState() { return fence->animator->GetCurrentStateName(0); }

    std::shared_ptr<ButtonView> button;
    std::shared_ptr<FenceView> fence;
    std::map<SendType, std::vector<int>> at;  // frames each message came in
    std::vector<fw::Vector3> office;
    int frame = 0;
};

// The whole cut-scene, in frames of 1/60 s from the touch: 60 the crate is down and the camera
// pans to the fence (MoveToOffice); 90 the fence switches off; 138 RecoverView; 168 the camera is
// back and RecoverAction gives control back. Taking the crate back runs the same times and
// switches the fence on again.
TEST_F(ButtonFenceTest, TheButtonTimelineFromTheTouchToControlBack) {
    StartWithButton();
    EXPECT_EQ(FenceState(), "fenceActivate") << "nothing is played at set-up";
    EXPECT_TRUE(fence->blocking());
    TakeCrate();
    const int touch = frame;
    Place(kButtonAt);
    Step(200);
    const int contact = First(SendType::TryOpenDoor, touch);
    ASSERT_GT(contact, 0);
    EXPECT_LE(contact - touch, 2);
    EXPECT_EQ(First(SendType::MoveToOffice, touch) - contact, 60);
    ASSERT_EQ(office.size(), 1u);
    EXPECT_LT(fw::Vector3::Distance(office[0], fence->Tran->position()), 1e-4f);
    EXPECT_EQ(First(SendType::RecoverView, touch) - contact, 60 + 78);
    EXPECT_EQ(First(SendType::RecoverAction, touch) - contact, 60 + 78 + 30);
    EXPECT_TRUE(button->isDown());
    EXPECT_FALSE(fence->blocking());
    EXPECT_EQ(FenceState(), "fenceClosing");
    EXPECT_TRUE(P().handleEnable);
    EXPECT_FALSE(P().hasItem);

    // Walk off and back on: the pressed button asks for its crate back.
    Place({0, 0, 0});
    Step(5);
    const int back = frame;
    Place(kButtonAt);
    Step(10);
    const int again = First(SendType::TryPickUpCrate, back);
    ASSERT_GT(again, 0);
    Step(29);  // half a second after the pick-up ends the fence is still off...
    Step(50);
    EXPECT_FALSE(fence->blocking());
    Step(2);  // ...then on again
    EXPECT_EQ(First(SendType::MoveToOffice, again) - again, 60);
    EXPECT_TRUE(fence->blocking());
    EXPECT_EQ(FenceState(), "fenceActivating");
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(P().hasItem);
}

// A button without fence still goes down and up and sends the world origin to the camera.
TEST_F(ButtonFenceTest, AnUnlinkedButtonSendsTheWorldOrigin) {
    StartWithButton();
    button->SetFence(nullptr);
    button->PressOn(nullptr);
    ASSERT_EQ(office.size(), 1u);
    EXPECT_EQ(office[0], fw::Vector3::zero());
    Step(80);
    EXPECT_EQ(at[SendType::RecoverView].size(), 1u);
    EXPECT_TRUE(fence->blocking());
}

// A fence on blocks the character's walk; switched off, the same walk goes through.
TEST_F(ButtonFenceTest, AFenceBlocksWhileOnAndLetsThroughOnceOff) {
    StartWithButton();
    auto walkUp = [&] {
        Place({0, 0, 0});
        Step(2);
        Send::SendMsg(SendType::CtrlDrag, {fw::Vector2(0, 1)});  // along world (1, 0, 1)
        Step(150);
        Send::SendMsg(SendType::CtrlUp, {fw::Vector2(0, 1)});
        Step(2);
        return fw::Vector3::Distance(T().position(), {0, 0, 0});
    };
    const float fenceDistance = fw::Vector3::Distance(kFenceAt, {0, 0, 0});
    EXPECT_LT(walkUp(), fenceDistance - 0.3f);
    fence->Close();
    EXPECT_GT(walkUp(), fenceDistance + 1);
    fence->Activate();
    EXPECT_LT(walkUp(), fenceDistance - 0.3f);
}

// A restart (Reset) or the level's teardown (ClearData, then the view dropped) between a press
// and its fence change drops the change: the fence stays on under an empty button. RecoverView
// still comes, as it restores the camera.
class ButtonCancelTest : public ButtonFenceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ButtonCancelTest, AResetOrTeardownDropsThePendingFenceChange) {
    const bool teardown = GetParam();
    StartWithButton();
    button->PressOn(nullptr);
    Step(12);
    if (teardown) {
        button->ClearData();
        button.reset();
    } else {
        button->Reset();
        EXPECT_FALSE(button->isDown());
    }
    Step(30);
    EXPECT_TRUE(fence->blocking());
    EXPECT_EQ(FenceState(), "fenceActivate");
    Step(60);
    EXPECT_EQ(at[SendType::RecoverView].size(), 1u);
    if (teardown) return;
    // A press after the reset works as usual.
    button->PressOn(nullptr);
    Step(31);
    EXPECT_FALSE(fence->blocking());
}

INSTANTIATE_TEST_SUITE_P(ResetAndTeardown, ButtonCancelTest, ::testing::Bool());

// A button linked to a red laser door as well as to its fence: the camera pans to the door, and
// the door opens with the fence 0.5 s after the press, unless a restart came first (the door then
// stays locked and lit under the button that is up again).
TEST_P(ButtonCancelTest, ALinkedLaserDoorTakesTheCameraAndOpensAtHalfASecond) {
    const bool reset = GetParam();
    StartWithButton();
    fw::SceneObject* o = engine.resources().InstantiateNode(
        Piece("WallDoorLockR", "DoorLockR", {-6, 0, 8}, 90), engine.scene(), Level().itemRootTran(), "test");
    auto door = std::make_shared<DoorView>(o);
    door->SetData(nullptr);
    ASSERT_TRUE(door->isLock);
    button->SetDoor(door.get());
    door->SetButton(button.get());
    button->PressOn(nullptr);
    ASSERT_EQ(office.size(), 1u);
    EXPECT_LT(fw::Vector3::Distance(office[0], door->Tran->position()), 1e-4f);
    Step(29);
    EXPECT_TRUE(door->isLock);
    if (reset) button->Reset();
    Step(2);
    EXPECT_EQ(door->isLock, reset);
    EXPECT_EQ(door->animator->GetCurrentStateName(0), reset ? "laserActiveIdle" : "laserClose");
    EXPECT_EQ(fence->blocking(), reset);
    if (reset) return;
    button->BtnUp();
    Step(31);
    EXPECT_TRUE(door->isLock) << "locked again 0.5 s after the crate is taken back";
    EXPECT_EQ(door->animator->GetCurrentStateName(0), "laserActiveIdle");
}

}  // namespace
