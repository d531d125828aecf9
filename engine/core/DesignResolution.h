#pragma once
// The design resolution of the game: the portrait phone screen its UI is authored for. The UI
// canvas is this many canvas units wide, and a screen without a window (headless runs,
// screenshots by default) has this many pixels.

#include "engine/math/Math.h"

namespace fw {

inline constexpr int kDesignWidth = 750;    // canvas units, and pixels of the default screen
inline constexpr int kDesignHeight = 1334;  // canvas units, and pixels of the default screen
inline constexpr Vector2 kDesignResolution{kDesignWidth, kDesignHeight};

}  // namespace fw
