/*
 * Runs the ad flow: requests come in through ShowRewardAD and ShowInterstitialAD, and the outcome
 * comes back through network notices that Init subscribes to. Init has to run first, since without
 * its subscriptions no notice would end a hold on game time. Showing an ad sets IsPlayingAD and
 * freezes game time, and the closing notice undoes both. A rewarded payout is handed to a tween
 * routine that calls the stored callback after a short delay. Update drives the pacing, where
 * isReadyInterTime is the gate and curInterTime the progress towards it.
 */
#include "game/ads/AdManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/ads/SDKBundle.h"
#include "game/frame/LocalSave.h"

namespace VellGames {

namespace {

// Read afresh on each call, so a changed setting counts from the next Update.
float Interval() {
    return SDKBundle::settings.interstitialIntervalTime;
}

}  // namespace

void AdManager::Init() {
    gameObject()->DontDestroyOnLoad();
    fw::AdNetwork& net = fw::AdNetwork::Current();
    // Guards the subscriptions as well as the counters: subscribing twice would run each handler
    // twice per notice, counting one reward as two.
    if (!initDone) {
        initDone = true;
        m_rewardAdCount = LocalSave::GetInt(REWARD_AD_COUNT, 0);
        m_intertitialAdCount = LocalSave::GetInt(INTERSTITIAL_AD_COUNT, 0);
        // The first frame's step finds the interval elapsed.
        curInterTime = Interval();
        isReadyInterTime = false;
        // The network keeps these callbacks, so they hold a handle instead of a raw pointer; once
        // the component is gone, a notice does nothing.
        fw::Handle<AdManager> self(this);
        auto call = [self](void (AdManager::*fn)()) {
            return [self, fn] {
                if (AdManager* m = self.Get()) (m->*fn)();
            };
        };
        subscriptions.push_back(
            net.Subscribe(fw::AdNotice::InterstitialClosed, call(&AdManager::OnInterstitialClosed)));
        subscriptions.push_back(
            net.Subscribe(fw::AdNotice::RewardedClosed, call(&AdManager::OnRewardedClosed)));
        subscriptions.push_back(net.Subscribe(fw::AdNotice::RewardEarned, call(&AdManager::OnRewardEarned)));
        subscriptions.push_back(
            net.Subscribe(fw::AdNotice::RewardedFailedToShow, call(&AdManager::OnRewardedFailedToShow)));
    }
    // The parse result is not checked here because SDKBundle::Start replaces an unknown adsMode
    // with "ready" before it calls Init.
    fw::AdNetworkMode mode = fw::AdNetworkMode::Ready;
    fw::AdNetwork::ParseMode(SDKBundle::settings.adsMode, mode);
    net.Start(mode);
}

// Gives back whatever this component still holds, as the routine or notice that would normally
// release it no longer reaches a destroyed manager.
void AdManager::OnDestroy() {
    HoldInput(false);
    Unsubscribe();
    if (IsPlayingAD) HoldGame(false);
}

// The flag changes only when the network was actually reached, so holds and releases stay paired
// and a repeated call is a no-op. With no engine or network, as may happen during teardown,
// nothing changes.
void AdManager::HoldInput(bool hold) {
    if (hold == holdingInput) return;
    fw::Engine* e = fw::Engine::TryCurrent();
    fw::AdNetwork* net = e ? e->FindService<fw::AdNetwork>() : nullptr;
    if (!net) return;
    holdingInput = hold;
    if (hold)
        net->HoldInput();
    else
        net->ReleaseInput();
}

void AdManager::Unsubscribe() {
    if (fw::Engine* e = fw::Engine::TryCurrent())
        if (fw::AdNetwork* net = e->FindService<fw::AdNetwork>())
            for (int id : subscriptions) net->Unsubscribe(id);
    subscriptions.clear();
}

void AdManager::Update() {
    const float dt = fw::Engine::Current().time().deltaTime();
    interLogEvent.Update(dt);
    rewardLogEvent.Update(dt);
    // Time accumulates only while the gate is shut. With an interval of 30, a count of 29.9 and a
    // step of 0.2 gives 30.1, which opens the gate and resets the count to 0.
    if (!isReadyInterTime) {
        curInterTime += dt;
        if (curInterTime >= Interval()) {
            isReadyInterTime = true;
            curInterTime = 0;
        }
    }
}

bool AdManager::IsRewardADReady() const {
    return fw::AdNetwork::Current().IsRewardedReady();
}

void AdManager::ShowRewardAD(const std::string& place, CallBack done, CallBack failed) {
    SDKBundle::TrackDesignEvent("ad_" + place + "_Reward_BtnClick");
    if (IsRewardADReady()) {
        // Placement, callbacks and the hold are all set before ShowRewarded, so a notice raised
        // from inside that call would already find them in place.
        AdName = place;
        rewardDoneCallBack = std::move(done);
        rewardFailedCallBack = std::move(failed);
        SDKBundle::TrackDesignEvent("ad_" + place + "_Reward_Showed");
        IsPlayingAD = true;
        HoldGame(true);
        fw::AdNetwork::Current().ShowRewarded();
        return;
    }
    if (rewardLogEvent.IsReadyLogEvent()) {
        rewardLogEvent.AddDelayTime();
        SDKBundle::TrackDesignEvent("ad_Total_Reward_Not_Load");
        SDKBundle::TrackDesignEvent("ad_" + place + "_Reward_Not_Load");
    }
}

void AdManager::OnRewardEarned() {
    SetRewardAdCount(m_rewardAdCount + 1);
    SDKBundle::TrackDesignEvent("ad_" + AdName + "_Reward_Done");
    AdName.clear();
    // The callback that belongs to this reward is taken now: a video shown during the delay
    // brings its own.
    CallBack done = std::move(rewardDoneCallBack);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    rewardDoneCallBack = nullptr;
    // The video closes right after this notice and the reward comes 0.1 s later: until then no
    // tap may reach the windows, or a window could move on (another selection, another video)
    // before the reward it asked for arrives.
    HoldInput(true);
    fw::Handle<AdManager> self(this);
    fw::TweenManager::Current().StartRoutine(
        [self, done, waited = false]() mutable -> float {
            // The routine runs in two steps: the first returns the delay to wait, the second pays
            // out and returns a negative value to finish. If the manager is destroyed in between,
            // the callback is dropped.
            if (!waited) {
                waited = true;
                return self.Get() ? self->delayRewardTime : -1.0f;
            }
            if (AdManager* m = self.Get()) {
                // Input is given back before the callback, so whatever the callback opens can take
                // taps at once.
                m->HoldInput(false);
                if (done) done();
                m->isReadyInterTime = false;
                m->curInterTime = 0;
            }
            return -1.0f;
        },
        fw::Handle<fw::Component>(this));
}

void AdManager::OnRewardedFailedToShow() {
    SDKBundle::TrackDesignEvent("ad_" + AdName + "_Reward_FailedShow");
    HoldGame(false);
    CallBack failed = std::move(rewardFailedCallBack);
    rewardFailedCallBack = nullptr;
    if (failed) failed();
}

void AdManager::OnRewardedClosed() {
    IsPlayingAD = false;
    HoldGame(false);
}

void AdManager::ShowInterstitialAD() {
    if (!isReadyInterTime) {
        fw::Log::Info("ShowInterstitialAD skipped: the interstitial interval has not elapsed");
        return;
    }
    fw::AdNetwork& net = fw::AdNetwork::Current();
    if (net.IsInterstitialReady()) {
        // Counted at the moment of showing, unlike rewarded videos, which count only once the
        // reward is earned.
        SetInterstitialAdCount(m_intertitialAdCount + 1);
        isReadyInterTime = false;
        curInterTime = 0;
        IsPlayingAD = true;
        HoldGame(true);
        net.ShowInterstitial();
        return;
    }
    // The gate stays open when nothing is loaded, so the next call can try again without waiting
    // another interval.
    if (interLogEvent.IsReadyLogEvent()) {
        interLogEvent.AddDelayTime();
        SDKBundle::TrackDesignEvent("ad_Total_Interstitial_Not_Load");
    }
}

void AdManager::OnInterstitialClosed() {
    // Restarts the interval from the close.
    curInterTime = 0;
    isReadyInterTime = false;
    IsPlayingAD = false;
    HoldGame(false);
}

void AdManager::HoldGame(bool held) {
    // The level's clock, tweens, timers and physics run on game time; a full-screen ad stops them
    // until it closes. The ad's own countdown runs on real time.
    if (fw::Engine* e = fw::Engine::TryCurrent()) e->time().SetScaledHeld(held);
}

void AdManager::SetRewardAdCount(int count) {
    m_rewardAdCount = count;
    LocalSave::SetInt(REWARD_AD_COUNT, count);
    Milestone("Reward", count);
}

void AdManager::SetInterstitialAdCount(int count) {
    m_intertitialAdCount = count;
    LocalSave::SetInt(INTERSTITIAL_AD_COUNT, count);
    Milestone("Interstitial", count);
}

void AdManager::Milestone(const char* kind, int count) {
    // Needs an exact match: a count of 5 is reported, 6 is not, and storing 5 again would report
    // it again.
    if (std::find(adCountList.begin(), adCountList.end(), count) == adCountList.end()) return;
    SDKBundle::TrackAppEvent(fmt::format("ad_{0}_Count_{1}", kind, count));
}

}  // namespace VellGames
