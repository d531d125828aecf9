#pragma once
// The bundle's settings: what a settings asset would hold on a phone. The start-up fills them
// from the command line before SDKBundle::Start.

#include <string>

struct SDKSettings {
    float interstitialIntervalTime = 15.0f;  // seconds of game time between interstitials
    std::string adsMode = "ready";           // the ad network: "ready", "never" or "instant"
    std::string eventsFile;                  // where analytics events are appended; empty: none
};
