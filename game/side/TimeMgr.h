#pragma once
// The start-up time gate: `isExceedTime` turns true once 180 s of game time have passed since
// start-up, and stays true for the rest of the run (the level end window shows interstitials
// only after that).

#include "engine/tween/TweenHandle.h"
#include "game/frame/BoxedArgs.h"
#include "game/frame/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
  public:
    /// Seconds of game time after Init at which the gate opens.
    static constexpr float kExceedSeconds = 180.0f;

    /// Cancels the gate's timer (tests destroy the managers while the engine runs on).
    ~TimeMgr() override;

    /// Closes the gate, starts its one-shot timer and registers OnTimeUpdate for TimeUpdate.
    void Init();
    /// Removes the listener and cancels the timer.
    void Clear();
    void InitMsg();
    void ClearMsg();
    /// TimeUpdate: nothing in the game sends it; heard for the record.
    void OnTimeUpdate();

    bool isExceedTime = false;  // true once kExceedSeconds have passed since Init

  private:
    fw::TimerHandle exceedTimer;  // pending until the gate opens
};
