#pragma once
// Fixture of the layering test: a ground-floor file that includes the character, which the
// ground floor does not build on. Never compiled.
#include "game/frame/Singleton.h"
#include "game/player/PlayerView.h"
