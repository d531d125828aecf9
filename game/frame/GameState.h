#pragma once
// The game's top-level states and the play states of a battle.

/// The top-level game state; each state but None has a window opened on entry.
enum class GameState {
    None = 0,
    Loading = 1,   // LoadingWindow
    Main = 2,      // MainWindow
    Battle = 3,    // BattleWindow, then BattleMgr.StartBattle
    GameOver = 4,  // GameOverWindow
};

/// The play state recorded by BattleMgr.
enum class BattleState {
    Wait = 0,
    Game = 1,
    Pause = 2,
    WaitRevive = 3,
    GameOver = 4,
};

/// "None", "Loading", ...; the number as text for a value that is no member.
const char* ToString(GameState state);
