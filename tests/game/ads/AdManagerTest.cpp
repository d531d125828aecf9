// The ad manager on the simulated network: interstitial pacing, the delayed reward, counters,
// milestones and the throttled not-loaded reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/ads/AdManager.h"
#include "game/ads/SDKBundle.h"
#include "game/frame/LocalSave.h"
#include "tests/game/frame/GameFixture.h"

using VellGames::AdManager;

namespace {

// Test times are written as multiples of this, so 15 * kSecond is 900 frames.
constexpr int kSecond = 60;  // frames

// Records the names of traced events in two lists by their type, so that a test can compare a
// whole sequence of app or design events.
class AdManagerTest : public GameFixture {
  protected:
    AdManagerTest() {
        fw::Trace::SetSink([this](const std::string& kind, const nlohmann::json& f) {
            if (kind == "event") (f["type"] == "app" ? app : design).push_back(f["name"].get<std::string>());
        });
    }
    // The sink holds a pointer to this fixture, so it must be removed before the lists it fills
    // are destroyed.
    ~AdManagerTest() override { fw::Trace::SetSink(nullptr); }
    // The mode has to be in the settings before SDKBundle::Start, which acts on it. The instance
    // is fetched after the two frames, when the manager has had its first update.
    AdManager& Start(const char* mode) {
        SDKBundle::settings.adsMode = mode;
        SDKBundle::Start();
        Frames(2);  // a component's first update runs in the frame after it was made
        return *AdManager::Instance();
    }
    /// Runs frames until the network has no ad on screen (at most 10 s).
    void UntilClosed() {
        // The limit of 600 frames ends the loop even if an ad stays on screen, so the test fails
        // on its next expectation and doesn't hang.
        for (int i = 0; i < 10 * kSecond && fw::AdNetwork::Current().showing(); ++i) Frames(1);
    }
    int Count(const std::vector<std::string>& list, const std::string& name) {
        return static_cast<int>(std::count(list.begin(), list.end(), name));
    }

    std::vector<std::string> app, design;
    fw::LogCapture log;
};

}  // namespace

TEST_F(AdManagerTest, InterstitialsArePacedByTheIntervalFromTheClose) {
    AdManager& ads = Start("instant");
    ads.ShowInterstitialAD();
    EXPECT_EQ(ads.m_intertitialAdCount, 1);
    EXPECT_TRUE(ads.IsPlayingAD);
    UntilClosed();
    EXPECT_FALSE(ads.IsPlayingAD);
    ads.ShowInterstitialAD();  // within the interval
    EXPECT_EQ(ads.m_intertitialAdCount, 1);
    EXPECT_TRUE(log.Contains(fw::LogLevel::Info, "ShowInterstitialAD skipped"));
    // The limit is approached from both sides: 897 frames after the close a request is still
    // refused, and 6 frames later, at 903, it passes the 900 of the interval. The margin of 3
    // frames absorbs the frame in which the close is noticed.
    Frames(15 * kSecond - 3);
    ads.ShowInterstitialAD();
    EXPECT_EQ(ads.m_intertitialAdCount, 1);
    Frames(6);
    ads.ShowInterstitialAD();
    EXPECT_EQ(ads.m_intertitialAdCount, 2);
    // The count goes to the save as well as to the member.
    EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT"), 2);
}

// The reward callback runs 0.1 s (6 frames) after the reward notification, and a rewarded video
// blocks interstitials for one interval from then.
TEST_F(AdManagerTest, TheRewardComesAfterTheDelayAndBlocksInterstitials) {
    AdManager& ads = Start("instant");
    long rewardFrame = -1, doneFrame = -1;
    fw::AdNetwork::Current().Subscribe(fw::AdNotice::RewardEarned,
                                       [&] { rewardFrame = engine.time().frameCount(); });
    ads.ShowRewardAD("SkipLevel", [&] { doneFrame = engine.time().frameCount(); });
    Frames(kSecond);
    ASSERT_GE(rewardFrame, 0);
    // Both callbacks note the frame they ran in, so the delay is measured from the notification
    // and not from the request.
    EXPECT_EQ(doneFrame - rewardFrame, 6);
    EXPECT_EQ(ads.m_rewardAdCount, 1);
    EXPECT_EQ(design, (std::vector<std::string>{"ad_SkipLevel_Reward_BtnClick", "ad_SkipLevel_Reward_Showed",
                                                "ad_SkipLevel_Reward_Done"}));
    ads.ShowInterstitialAD();  // 1 s after the reward
    EXPECT_EQ(ads.m_intertitialAdCount, 0);
    // The interval runs from the reward's payment: 15 s after it, less a few frames, still blocked.
    Frames(14 * kSecond);
    // 60 + 840 = 900 frames have passed since the request, but the payment came at least 6 frames
    // after it, so at most 894 count towards the interval. Ten more frames take it past 900.
    ads.ShowInterstitialAD();
    EXPECT_EQ(ads.m_intertitialAdCount, 0);
    Frames(10);
    ads.ShowInterstitialAD();
    EXPECT_EQ(ads.m_intertitialAdCount, 1);
}

TEST_F(AdManagerTest, MilestonesAtTheFirstAndFifthRewardedVideoOnly) {
    AdManager& ads = Start("instant");
    int done = 0;
    for (int i = 0; i < 5; ++i) {
        ads.ShowRewardAD("GetGift", [&] { ++done; });
        // Ten frames outlast the 6-frame reward delay, so each video has paid before the next is
        // requested.
        Frames(10);
    }
    EXPECT_EQ(done, 5);
    // The second, third and fourth videos leave no app event.
    EXPECT_EQ(app, (std::vector<std::string>{"ad_Reward_Count_1", "ad_Reward_Count_5"}));
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT"), 5);
}

TEST_F(AdManagerTest, TheCountersCarryOverFromTheSave) {
    // The save is written before Start, so the manager begins at 9 and the next video makes 10,
    // which is a milestone.
    LocalSave::SetInt("PLAYER_AD_COUNT", 9);
    AdManager& ads = Start("instant");
    // A null callback is allowed; the video is still counted.
    ads.ShowRewardAD("unlockSkin", nullptr);
    Frames(10);
    EXPECT_EQ(ads.m_rewardAdCount, 10);
    EXPECT_EQ(app, std::vector<std::string>{"ad_Reward_Count_10"});
}

TEST_F(AdManagerTest, AVideoClosedEarlyGrantsNothing) {
    AdManager& ads = Start("ready");
    // In this mode no video is loaded at the start; one is there 2 s later.
    EXPECT_FALSE(ads.IsRewardADReady());
    Frames(2 * kSecond);
    ASSERT_TRUE(ads.IsRewardADReady());
    bool done = false;
    ads.ShowRewardAD("ClaimSkin", [&] { done = true; });
    EXPECT_TRUE(ads.IsPlayingAD);
    Frames(4 * kSecond);
    EXPECT_TRUE(fw::AdNetwork::Current().showing());
    // Closing the screen after 4 s comes before the reward is earned, so neither the callback nor
    // the counter moves.
    fw::AdNetwork::Current().CloseScreen();
    Frames(kSecond);
    EXPECT_FALSE(done);
    EXPECT_FALSE(ads.IsPlayingAD);
    EXPECT_EQ(ads.m_rewardAdCount, 0);
    EXPECT_EQ(Count(design, "ad_ClaimSkin_Reward_Done"), 0);
    // The next video loads and, watched to the end, pays.
    Frames(2 * kSecond);
    ads.ShowRewardAD("ClaimSkin", [&] { done = true; });
    // The full 5 s of the video, and 10 frames to cover the delay before the callback.
    Frames(5 * kSecond + 10);
    EXPECT_TRUE(done);
}

TEST_F(AdManagerTest, NotLoadedReportsAreThrottledToOnePerFiveSeconds) {
    AdManager& ads = Start("never");
    bool called = false;
    // Three requests in the same frame give one report in total and one for the placement.
    // Interstitials are throttled apart from them, as their own single report shows.
    for (int i = 0; i < 3; ++i) ads.ShowRewardAD("SkipLevel", [&] { called = true; });
    ads.ShowInterstitialAD();
    ads.ShowInterstitialAD();
    EXPECT_EQ(Count(design, "ad_Total_Reward_Not_Load"), 1);
    EXPECT_EQ(Count(design, "ad_SkipLevel_Reward_Not_Load"), 1);
    EXPECT_EQ(Count(design, "ad_Total_Interstitial_Not_Load"), 1);
    // 301 frames, one past the 5 s window, so the next failed request is reported again.
    Frames(5 * kSecond + 1);
    ads.ShowRewardAD("SkipLevel", [&] { called = true; });
    EXPECT_EQ(Count(design, "ad_Total_Reward_Not_Load"), 2);
    EXPECT_FALSE(called);
    EXPECT_EQ(ads.m_intertitialAdCount, 0);
}
