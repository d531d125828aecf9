#pragma once
// The analytics half of the ad and event facade and the bundle's start-up. Custom events become
// design events (the name and ":"-joined values); app events (the ad milestones) wait until the
// social network side has started. Both go to the platform's analytics sink: the log, the run
// trace and, when the settings name one, a JSON-lines file.

#include <string>
#include <vector>

#include "game/ads/SDKSettings.h"
#include "game/frame/BoxedArgs.h"

class SDKBundle {
  public:
    /// Values above this count are still sent, after an error line.
    static constexpr int maxEventCount = 4;
    /// The bundle's settings (interstitial interval, ad network mode, events file).
    static SDKSettings settings;

    /// The bundle's start-up: opens the events file, starts the social side (sending the app
    /// events queued so far) and starts the ad manager (AdManager.Init). A mode other than
    /// "ready", "never" or "instant": an error line and "ready".
    static void Start();
    /// True once Start has run (in this game).
    static bool started();

    /// Reports the design event `eventName` followed by ":" and the text of each value in order
    /// ("SceneLevel" with 12 gives "SceneLevel:12"). More than maxEventCount values: the error
    /// "More than  4 events count, please use other methods!" and the event is sent anyway.
    static void TrackCustomEvent(const std::string& eventName, const BoxedArgs& values);
    /// The identifier TrackCustomEvent reports for `eventName` and `values`.
    static std::string EventId(const std::string& eventName, const BoxedArgs& values);
    /// Reports a design event by its identifier ("ad_SkipLevel_Reward_Done").
    static void TrackDesignEvent(const std::string& id);
    /// Sends a named app event; queued until the social side has started.
    static void TrackAppEvent(const std::string& name);
    /// App events waiting for the social side.
    static const std::vector<std::string>& pendingAppEvents();
};
