#pragma once
// The top-level game state machine. Its only visible effect: a switch closes every window group
// and opens the window of the new state.

#include "game/frame/GameState.h"
#include "game/frame/Singleton.h"

class GameStateMgr : public Singleton<GameStateMgr> {
  public:
    GameState curState = GameState::None;  // the current state; None until the first switch
    GameState preState = GameState::None;  // the state before the last switch

    /// Does nothing.
    void Init() {}
    /// Does nothing.
    void Clear() {}
    /// Switches to `state`: closes window groups 0 to 4 and opens the state's window. A switch to
    /// the current state is logged as an error and performed anyway; a value that is no state is
    /// logged and opens nothing.
    void SwitchState(GameState state);
};
