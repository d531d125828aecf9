#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/BotFinger.h"
#include "tests/game/ui/HudTestFixture.h"

namespace {

using hudtest::CtrlMsg;
using hudtest::Describe;

class BotFingerTest : public hudtest::HudTest {
  protected:
    /// The direction of a stick message, as an angle in degrees (screen axes).
    static float Degrees(const CtrlMsg& m) { return std::atan2(m.dir.y, m.dir.x) * 57.29578f; }

    BotFinger finger;
};

}  // namespace

// The bot's steering goes through the HUD's own touch handlers: a press on the touch area where
// the stick rests, then drags whose direction is the asked one.
TEST_F(BotFingerTest, SteeringPressesTheStickAndDragsItTheAskedWay) {
    Open();
    ASSERT_TRUE(finger.Steer({3, 0}, false));
    Frames(1);
    ASSERT_EQ(ctrl.size(), 2u) << Describe(ctrl);
    EXPECT_EQ(ctrl[0].type, SendType::CtrlDown);
    EXPECT_EQ(ctrl[1].type, SendType::CtrlDrag);
    EXPECT_NEAR(Degrees(ctrl[1]), 0, 0.1f);
    EXPECT_NEAR(ctrl[1].dir.magnitude(), 1, 1e-3f);  // one ring radius out: a full deflection

    // The same direction again sends nothing, unless refreshed; a new direction drags.
    ASSERT_TRUE(finger.Steer({1, 0}, false));
    Frames(1);
    EXPECT_EQ(ctrl.size(), 2u) << Describe(ctrl);
    ASSERT_TRUE(finger.Steer({1, 0}, true));
    Frames(1);
    ASSERT_EQ(ctrl.size(), 3u) << Describe(ctrl);
    EXPECT_NEAR(Degrees(ctrl[2]), 0, 0.1f);
    ASSERT_TRUE(finger.Steer({-1, -1}, false));
    Frames(1);
    ASSERT_EQ(ctrl.size(), 4u) << Describe(ctrl);
    EXPECT_NEAR(Degrees(ctrl[3]), -135, 0.1f);

    finger.Release();
    Frames(1);
    ASSERT_EQ(ctrl.size(), 5u) << Describe(ctrl);
    EXPECT_EQ(ctrl[4].type, SendType::CtrlUp);
    EXPECT_FALSE(finger.steering());
}

TEST_F(BotFingerTest, NothingIsPressedWhileTheHudIsClosedOrCovered) {
    EXPECT_FALSE(finger.Steer({0, 1}, false));  // never opened
    Open();
    EXPECT_TRUE(BotFinger::Tappable("MainWindow/Root/etCtrl"));
    WindowMgr::Instance().OpenWindow("SettingWindow");  // a modal window with its mask over all
    Frames(30);
    EXPECT_FALSE(BotFinger::Tappable("MainWindow/Root/etCtrl"));
    EXPECT_FALSE(finger.Steer({0, 1}, false));
    Frames(1);
    EXPECT_TRUE(ctrl.empty()) << Describe(ctrl);
}

// A tap presses the control's centre and releases it a frame later, so the button clicks; a
// hidden control is refused and a missing window or path is not found.
TEST_F(BotFingerTest, TapsAControlOnlyWhileItCanTakeTheTap) {
    MainWindow* hud = Open();
    int clicks = 0;
    Send::RegisterMsg(SendType::LayDowmItem,
                      BroadcastCallBack::Bind(this, 99, [&](const BoxedArgs&) { ++clicks; }));
    hud->HindLayDown();
    EXPECT_FALSE(BotFinger::Tappable("MainWindow/Root/btnLayDown"));
    EXPECT_FALSE(finger.Tap("MainWindow/Root/btnLayDown"));
    hud->ShowLayDown();
    Frames(1);
    // The first try finds where the button stands; the next frame's finds it still there.
    EXPECT_FALSE(finger.Tap("MainWindow/Root/btnLayDown"));
    Frames(1);
    ASSERT_TRUE(finger.Tap("MainWindow/Root/btnLayDown"));
    EXPECT_FALSE(finger.Tap("MainWindow/Root/btnLayDown"));  // the release is still due
    Frames(1);
    EXPECT_EQ(clicks, 0);  // pressed, not yet released
    finger.Update();
    Frames(1);
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(BotFinger::FindControl("MainWindow/Root/nothing"), nullptr);
    EXPECT_EQ(BotFinger::FindControl("NoSuchWindow/Root"), nullptr);
    EXPECT_FALSE(BotFinger::Tappable("NoSuchWindow/Root"));
}

// The confirmation behind the HUD's restart grows in from nothing; a tap issued from the first
// frame on in which it would hit the confirm button waits until the window stands where the press
// will land, so the tap confirms the restart.
TEST_F(BotFingerTest, ATapOnAWindowThatIsStillOpeningLandsOnItsControl) {
    constexpr const char* kConfirm = "TipWindow/Root/bg/btnRestart";
    FinishGuide();
    Open();
    int restarts = 0;
    Send::RegisterMsg(SendType::Restart,
                      BroadcastCallBack::Bind(this, 98, [&](const BoxedArgs&) { ++restarts; }));
    // Each frame as the bot's: the UI takes the queued touches, then the finger acts.
    const auto tapWhenTaken = [&](const char* path) {
        for (int i = 0; i < 60; ++i) {
            finger.Update();
            if (finger.Tap(path)) return true;
            Frames(1);
        }
        return false;
    };
    ASSERT_TRUE(tapWhenTaken("MainWindow/Root/btnRestart"));
    Frames(1);
    ASSERT_TRUE(tapWhenTaken(kConfirm)) << "the confirmation's button never became tappable";
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        finger.Update();
    }
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(BotFinger::WindowOpen("TipWindow"));
}
