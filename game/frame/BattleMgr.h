#pragma once
// Records the play state of a battle. It registers no message listeners.

#include "game/frame/GameState.h"
#include "game/frame/Singleton.h"

class BattleMgr : public Singleton<BattleMgr> {
  public:
    BattleState state = BattleState::Wait;  // Wait at creation

    /// Does nothing.
    void Init() {}
    /// Does nothing.
    void Clear() {}
    /// Does nothing.
    void InitMsg() {}
    /// Does nothing.
    void ClearMsg() {}
    /// The battle runs: state becomes Game.
    void StartBattle() { state = BattleState::Game; }
};
