#pragma once
// The window of a game state: opened on entering the state, closed by the next state switch. It
// has no behaviour of its own.

#include "game/ui/BaseWindowWrapper.h"

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {};
