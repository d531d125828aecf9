// The simulated ad network: load times, the test video's screen over every canvas, rewards and
// early closes, and the three modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestUtil.h"

namespace {

// One simulated frame. Sixty make a second, so the frame counts below are times: 119 frames fall
// just short of two seconds.
constexpr float kFrame = 1.0f / 60.0f;

class AdNetworkTest : public ::testing::Test {
  protected:
    AdNetworkTest() {
        fw::UISystem::RegisterComponents();
        ui = uitest::MakeRoot(engine, {"Game"});
        // A game button over the whole screen: what the video must keep the taps from.
        fw::SceneObject* b = uitest::Stretch(engine, "Under", ui.canvases[0]->transform());
        uitest::AddImage(b);
        // Notices are recorded in order of arrival, so a test can compare the whole sequence and
        // also catch a notice too many.
        for (fw::AdNotice n : {fw::AdNotice::RewardEarned, fw::AdNotice::RewardedClosed,
                               fw::AdNotice::RewardedFailedToShow, fw::AdNotice::InterstitialClosed})
            net().Subscribe(n, [this, n] { notices.push_back(n); });
    }
    fw::AdNetwork& net() { return engine.Service<fw::AdNetwork>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // The button "Under" fills the screen, so another name here means that something lies above it
    // and takes the tap.
    std::string HitName() {
        fw::SceneObject* hit = engine.Service<fw::UISystem>().Raycast({375, 667});
        return hit ? hit->name() : "";
    }
    std::string Countdown() {
        fw::Transform* t = ui.root->transform()->Find("AdScreen/txtCountdown");
        return t ? t->gameObject()->GetComponent<fw::Text>()->text() : "<none>";
    }

    fw::Engine engine{""};
    uitest::Root ui;
    std::vector<fw::AdNotice> notices;
};

using N = fw::AdNotice;

}  // namespace

TEST_F(AdNetworkTest, AVideoLoadsInTwoSecondsTakesEveryTapAndRewardsAfterFive) {
    net().Start(fw::AdNetworkMode::Ready);
    Frames(119);
    EXPECT_FALSE(net().IsRewardedReady());
    // 121 frames in all, 2.017 s: one frame past the load time, so rounding in the summed frame
    // times cannot matter.
    Frames(2);
    ASSERT_TRUE(net().IsRewardedReady());
    EXPECT_TRUE(net().IsInterstitialReady());
    ASSERT_TRUE(net().ShowRewarded());
    EXPECT_FALSE(net().IsInterstitialReady());  // one ad on screen at a time
    Frames(1);
    EXPECT_EQ(HitName(), "Shade");
    Frames(60);
    EXPECT_EQ(Countdown(), "4");
    // With the 61 frames already run this makes 301, or 5.017 s, just past the video's end. The
    // reward must come before the close.
    Frames(4 * 60);
    EXPECT_EQ(notices, (std::vector<N>{N::RewardEarned, N::RewardedClosed}));
    EXPECT_FALSE(net().showing());
    EXPECT_EQ(HitName(), "Under");
    EXPECT_FALSE(net().IsRewardedReady());  // the next one is loading
    Frames(121);
    EXPECT_TRUE(net().IsRewardedReady());
}

TEST_F(AdNetworkTest, ClosingEarlyReportsOnlyTheClose) {
    net().Start(fw::AdNetworkMode::Instant);
    ASSERT_TRUE(net().ShowRewarded());
    // No frame has run since the show, so even the instant mode has not paid the reward yet.
    net().CloseScreen();
    EXPECT_EQ(notices, std::vector<N>{N::RewardedClosed});
    // The close button does the same, through a tap.
    notices.clear();
    ASSERT_TRUE(net().ShowRewarded());
    auto p = engine.Service<fw::UISystem>().ScreenCenterOf("AdScreen/btnClose");
    ASSERT_TRUE(p.has_value());
    engine.input().QueuePointer(fw::PointerEvent::Kind::Down, *p);
    engine.input().QueuePointer(fw::PointerEvent::Kind::Up, *p);
    // Press and release are both handled in this single frame. A second frame would let the
    // instant reward arrive, as the next test shows.
    Frames(1);
    EXPECT_EQ(notices, std::vector<N>{N::RewardedClosed});
}

TEST_F(AdNetworkTest, InstantRewardsOnTheNextFrameAndNeverLoadsNothing) {
    net().Start(fw::AdNetworkMode::Instant);
    ASSERT_TRUE(net().ShowRewarded());
    Frames(1);
    EXPECT_TRUE(notices.empty());
    Frames(1);
    EXPECT_EQ(notices, (std::vector<N>{N::RewardEarned, N::RewardedClosed}));
    ASSERT_TRUE(net().ShowInterstitial());
    Frames(2);
    EXPECT_EQ(notices.back(), N::InterstitialClosed);

    notices.clear();
    net().Start(fw::AdNetworkMode::Never);
    // Ten seconds, five times the normal load time.
    Frames(600);
    EXPECT_FALSE(net().IsRewardedReady());
    EXPECT_FALSE(net().ShowInterstitial());
    EXPECT_FALSE(net().ShowRewarded());
    // Only the refused rewarded video sends a notice; the refused interstitial just returns false.
    EXPECT_EQ(notices, std::vector<N>{N::RewardedFailedToShow});
}

TEST(AdNetworkModeTest, ModesParseByName) {
    fw::AdNetworkMode m = fw::AdNetworkMode::Never;
    EXPECT_TRUE(fw::AdNetwork::ParseMode("instant", m));
    EXPECT_EQ(m, fw::AdNetworkMode::Instant);
    // Names are case-sensitive, and a failed parse leaves the earlier value in m.
    EXPECT_FALSE(fw::AdNetwork::ParseMode("Ready", m));
    EXPECT_EQ(m, fw::AdNetworkMode::Instant);
}
