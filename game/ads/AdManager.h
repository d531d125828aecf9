#pragma once
// The ad half of the facade: rewarded videos, interstitials and their pacing and counting. A
// persistent scene component, one per run (AdManager::Instance()).
//
// Pacing: interstitials are allowed from the first frame; after one is shown, or a rewarded video
// has paid out, the next is allowed once SDKBundle::settings.interstitialIntervalTime seconds of
// game time have passed (counted from the interstitial's close, or from the reward).
// Rewards: the done callback runs 0.1 s of game time after the network reports the reward, on
// the frame loop; the network's input catch covers the UI from the reward until then. While a
// rewarded video or an interstitial is on screen game time stands still (the level's clock,
// tweens, timers and physics); the reward's 0.1 s therefore runs once the video has closed.
// Counters: completed rewarded videos ("PLAYER_AD_COUNT") and shown interstitials
// ("PLAYER_INTERSTITIAL_AD_COUNT") persist; reaching 1, 5, 10, 15 or 20 sends the app event
// "ad_Reward_Count_5" (or "ad_Interstitial_Count_5").

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "game/ads/WaitLogEvent.h"
#include "game/frame/Singleton.h"

namespace VellGames {

class AdManager : public SingletonMonoBehavior<AdManager> {
  public:
    using CallBack = std::function<void()>;

    /// The bundle's start-up: survives scene changes, reads both counters, allows interstitials
    /// from the first frame, subscribes to the network's notifications and starts the network in
    /// SDKBundle::settings.adsMode. A second call only restarts the network.
    void Init();

    /// True when a rewarded video is loaded and can be shown.
    bool IsRewardADReady() const;
    /// Shows a rewarded video for the placement `place`. `done` runs once, 0.1 s of game time
    /// after the player earned the reward; `failed` when the video fails to show; nothing runs
    /// when the player closes it early or when no video is ready (a throttled "not loaded"
    /// report instead).
    void ShowRewardAD(const std::string& place, CallBack done, CallBack failed = nullptr);
    /// Shows an interstitial when the interval has elapsed and one is loaded; returns at once.
    void ShowInterstitialAD();

    void Update() override;
    void OnDestroy() override;

    // Network notifications.
    void OnRewardEarned();
    void OnRewardedFailedToShow();
    void OnRewardedClosed();
    void OnInterstitialClosed();

    /// Stores the completed rewarded video count and reports it at a milestone.
    void SetRewardAdCount(int count);
    /// Stores the shown interstitial count and reports it at a milestone.
    void SetInterstitialAdCount(int count);

    float curInterTime = 0;         // seconds towards the next allowed interstitial
    std::string AdName;             // placement of the video being shown; empty otherwise
    bool isReadyInterTime = false;  // the interstitial interval has elapsed
    CallBack rewardDoneCallBack;    // runs when the player has earned the reward
    CallBack rewardFailedCallBack;  // runs when the video fails to show
    float delayRewardTime = 0.1f;   // seconds from the reward to rewardDoneCallBack
    WaitLogEvent interLogEvent{WaitLogEvent::Kind::Inter};    // throttles interstitial not-loaded reports
    WaitLogEvent rewardLogEvent{WaitLogEvent::Kind::Reward};  // throttles rewarded not-loaded reports
    std::vector<int> adCountList{1, 5, 10, 15, 20};           // counts reported as milestones
    const std::string REWARD_AD_COUNT = "PLAYER_AD_COUNT";
    int m_rewardAdCount = 0;  // rewarded videos completed (persisted)
    const std::string INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";
    int m_intertitialAdCount = 0;  // interstitials shown (persisted)
    bool IsPlayingAD = false;      // from the start of a show until the ad closes

  private:
    /// Holds game time (true) while a full-screen ad shows, and lets it run again (false).
    static void HoldGame(bool held);
    void Milestone(const char* kind, int count);
    /// Takes (true) or gives back (false) the network's input catch; once each way.
    void HoldInput(bool hold);
    void Unsubscribe();

    std::vector<int> subscriptions;  // the network subscriptions made by Init
    bool initDone = false;
    bool holdingInput = false;  // the network's input catch is held for a reward on its way
};

}  // namespace VellGames
