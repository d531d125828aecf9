#pragma once
// The host of the game's waiting routines: one component on the persistent start-up object. A
// routine started here is tied to this component, so it stops when the host goes, and is run by
// the engine's tween manager at FrameStage::Timers on game time.

#include <functional>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "game/frame/Singleton.h"

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
  public:
    /// Starts `step` now: it is called at once, then again each time the seconds of game time it
    /// returned have passed (0: next frame); a negative or NaN return ends it. Empty `step`: an
    /// error line and an empty handle.
    fw::RoutineHandle StartCoroutine(std::function<float()> step);
    /// Calls `action` once after `seconds` of game time (negative or non-finite: next frame).
    fw::RoutineHandle StartDelay(float seconds, std::function<void()> action);
    /// Stops one routine (no-op for a finished, foreign or empty handle).
    void StopCoroutine(const fw::RoutineHandle& routine);
    /// Stops every routine started on this host.
    void StopAllCoroutines();
    /// Routines of this host that are still running.
    int runningCount() const;

  private:
    std::vector<fw::RoutineHandle> routines;  // started here; finished ones are pruned on start
};
