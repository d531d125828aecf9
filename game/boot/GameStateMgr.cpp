/*
 * Moves the game between its top-level states: it records the new state, closes window groups 0 to
 * 4, then opens the window that belongs to the state. Launch drives it at start-up, with Loading
 * before the managers come up and Main after them. ToString supplies the state's name for log
 * lines and the run trace.
 */
#include "game/boot/GameStateMgr.h"

#include <string>

#include "engine/log/Log.h"
#include "game/frame/BattleMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/state/BattleWindow.h"
#include "game/ui/state/GameOverWindow.h"
#include "game/ui/state/LoadingWindow.h"

const char* ToString(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Loading:
            return "Loading";
        case GameState::Main:
            return "Main";
        case GameState::Battle:
            return "Battle";
        case GameState::GameOver:
            return "GameOver";
    }
    // A value outside the enum comes back as its number, 7 as "7". The text lives in one shared
    // static string, so the pointer holds only until the next such call.
    static std::string number;
    number = std::to_string(static_cast<int>(state));
    return number.c_str();
}

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) fw::Log::Error("The Same State, Please Check Code");
    // Saved before curState is overwritten; a switch to the current state leaves both fields
    // equal.
    preState = curState;
    curState = state;
    WindowMgr& wm = WindowMgr::Instance();
    // One group per state: the groups of every window that must not outlive a state change.
    for (int group = 0; group <= 4; ++group) wm.CloseGroupWindow(group);
    switch (state) {
        case GameState::None:
            break;
        case GameState::Loading:
            wm.OpenWindow<LoadingWindow>();
            break;
        case GameState::Main:
            // The in-level window belongs to the HUD; it is addressed by its class name.
            wm.OpenWindow("MainWindow");
            break;
        case GameState::Battle:
            wm.OpenWindow<BattleWindow>();
            BattleMgr::Instance().StartBattle();
            break;
        case GameState::GameOver:
            wm.OpenWindow<GameOverWindow>();
            break;
        default:
            fw::Log::Error(std::string("Undefined:") + ToString(state));
            break;
    }
}
