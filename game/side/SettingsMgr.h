#pragma once
// The settings manager: the player's two sound switches, music and effects, saved under
// "OpenMusic" and "OpenSound" (both on by default) and applied to the engine's sound player at
// start-up and at every change.

#include "game/frame/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
  public:
    /// Applies the saved switches to the sound player.
    void Init();
    /// Does nothing.
    void Clear() {}

    /// Whether the music loop is heard (saved "OpenMusic"; true on a fresh save).
    bool MusicOn() const;
    /// Saves the music switch and applies it at once.
    void SetMusicOn(bool on);
    /// Whether sound effects are heard (saved "OpenSound"; true on a fresh save).
    bool SoundOn() const;
    /// Saves the effects switch and applies it at once.
    void SetSoundOn(bool on);
};
