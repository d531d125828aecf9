#pragma once
// What a gift offers, and which confirmation the tip window shows.

/// The gift's kind.
enum class GiftType : int {
    Speed = 0,  ///< double speed for 30 s (free) or 120 s (video)
    Gold = 1,   ///< coins: 10 to 29 (free) or 60 to 99 (video)
};

/// The confirmation behind the HUD's restart and skip buttons.
enum class TipType : int {
    Restart = 0,  ///< restart the level, free
    Skip = 1,     ///< skip the level, for a rewarded video
};
