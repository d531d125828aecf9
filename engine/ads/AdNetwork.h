#pragma once
// A simulated advertising network, so that every rewarded video and interstitial works offline
// and deterministically. It knows nothing of the game: it loads, shows and reports.
//
// Modes:
//   Ready    a rewarded video and an interstitial each load in kLoadSeconds; a shown ad loads the
//            next one in kLoadSeconds again.
//   Never    nothing ever loads (a device without a network).
//   Instant  loaded at once; a rewarded video rewards and closes on the next frame, an
//            interstitial closes on the next frame (tests and the bot).
//
// Showing an ad puts a full-screen screen on top of every canvas ("AdScreen" below the UI root):
// a rewarded video counts down kVideoSeconds, then reports RewardEarned followed by
// RewardedClosed; its close button ends it early with RewardedClosed only. An interstitial counts
// down kInterstitialSeconds and closes with InterstitialClosed; its button skips it at any time.
// The screen is the topmost raycast target everywhere, so it takes every pointer event (and with
// them the keys that act as a finger) while it shows. All times are real (unscaled) seconds.
//
// A reward is delivered by the game some time after the video has closed. HoldInput() keeps an
// invisible catch over every canvas for that gap, so that no tap reaches the game's windows
// between the video and its reward.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Handle.h"

namespace fw {

class SceneObject;
class Text;

enum class AdNetworkMode { Ready, Never, Instant };

/// The notifications of the network, in the order a rewarded video raises them.
enum class AdNotice { RewardEarned, RewardedClosed, RewardedFailedToShow, InterstitialClosed };

class AdNetwork : public EngineService {
  public:
    static constexpr float kLoadSeconds = 2.0f;          // real seconds until an ad is ready
    static constexpr float kVideoSeconds = 5.0f;         // a rewarded video's length
    static constexpr float kInterstitialSeconds = 5.0f;  // an interstitial's length

    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// The network of the current engine (created on first use, not started).
    static AdNetwork& Current();
    /// "ready", "never" or "instant"; false (out unchanged) for anything else.
    static bool ParseMode(const std::string& text, AdNetworkMode& out);

    /// Starts loading both kinds in `mode`. A second call switches the mode and starts over.
    void Start(AdNetworkMode mode);
    bool started() const { return started_; }
    AdNetworkMode mode() const { return mode_; }

    /// A rewarded video is loaded and nothing is on screen.
    bool IsRewardedReady() const;
    /// An interstitial is loaded and nothing is on screen.
    bool IsInterstitialReady() const;
    /// Shows the loaded rewarded video; when none is ready it raises RewardedFailedToShow (on
    /// the spot) and returns false.
    bool ShowRewarded();
    /// Shows the loaded interstitial; false (and nothing shown) when none is ready.
    bool ShowInterstitial();
    /// True while an ad is on screen.
    bool showing() const { return showing_ != Kind::None; }
    /// Real seconds left on the ad on screen; 0 when none shows.
    float remaining() const { return remaining_; }
    /// What the screen's close button does: ends the ad on screen early (nothing when none).
    void CloseScreen();
    /// Takes every pointer event away from the game's UI (an invisible catch over every canvas)
    /// until the matching ReleaseInput(); holds nest.
    void HoldInput();
    /// Ends one HoldInput(); the catch goes with the last one (extra calls are ignored).
    void ReleaseInput();
    /// True while a HoldInput() is not released.
    bool inputHeld() const { return holds_ > 0; }

    /// Calls `fn` on every `notice` until Unsubscribe(id). Returns the id.
    int Subscribe(AdNotice notice, std::function<void()> fn);
    /// Removes one subscription (unknown ids are ignored).
    void Unsubscribe(int id);

  private:
    enum class Kind { None, Rewarded, Interstitial };

    void Update();
    void Raise(AdNotice notice);
    void Finish(bool rewarded);
    void BeginLoad(float& loadLeft);
    float LoadSeconds() const;
    /// The screen, built on first use below the UI root (or at the top of the scene).
    SceneObject* Screen();
    void RefreshScreen();
    /// The invisible catch, built on first use beside the screen.
    SceneObject* Hold();
    /// Builds `node` under the UI root (at the top of the scene, surviving loads, without one).
    SceneObject* BuildOverlay(const nlohmann::json& node, const char* source);

    Engine& engine_;
    int hook_ = 0;
    bool started_ = false;
    AdNetworkMode mode_ = AdNetworkMode::Ready;
    float rewardedLoad_ = -1;      // seconds until the rewarded video is loaded; 0: loaded; < 0: idle
    float interstitialLoad_ = -1;  // the same for the interstitial
    Kind showing_ = Kind::None;
    float remaining_ = 0;      // seconds left on screen
    bool shownFrame_ = false;  // the ad appeared this frame (it counts from the next)
    Handle<SceneObject> screen_;
    Handle<SceneObject> hold_;
    int holds_ = 0;  // HoldInput() calls not yet released
    Handle<Text> title_, countdown_, note_, closeLabel_;
    struct Subscription {
        int id;
        AdNotice notice;
        std::function<void()> fn;
    };
    std::vector<Subscription> subs_;
    int nextId_ = 1;
};

}  // namespace fw
