#pragma once
// A throttle for the "not loaded" reports of one ad kind: at most one report per 5 s.

namespace VellGames {

class WaitLogEvent {
  public:
    enum class Kind { Inter = 0, Reward = 1, Banner = 2 };

    explicit WaitLogEvent(Kind k) : kind(k) {}

    /// Counts the wait down by `deltaTime` seconds while it is above 0.
    void Update(float deltaTime) {
        if (waitTime > 0) waitTime -= deltaTime;
    }
    /// True when no wait is left.
    bool IsReadyLogEvent() const { return waitTime <= 0; }
    /// Adds 5 s to the wait.
    void AddDelayTime() { waitTime += 5.0f; }

    float waitTime = 0;  // seconds left before the next report may go out
    Kind kind;           // the ad kind it throttles
};

}  // namespace VellGames
