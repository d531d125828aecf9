#pragma once
// The analytics half of the ad and event facade, as far as the game calls it: custom events.
// An event goes to the log and to the run trace (kind "event"); the analytics sink behind it
// comes with the rest of the facade.

#include <string>

#include "game/frame/BoxedArgs.h"

class SDKBundle {
  public:
    /// Values above this count are still sent, after an error line.
    static constexpr int maxEventCount = 4;

    /// Reports the design event `eventName` followed by ":" and the text of each value in order
    /// ("SceneLevel" with 12 gives "SceneLevel:12"). More than maxEventCount values: the error
    /// "More than  4 events count, please use other methods!" and the event is sent anyway.
    static void TrackCustomEvent(const std::string& eventName, const BoxedArgs& values);
    /// The identifier TrackCustomEvent reports for `eventName` and `values`.
    static std::string EventId(const std::string& eventName, const BoxedArgs& values);
};
