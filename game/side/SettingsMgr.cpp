/*
 * Stores two sound switches in the save and mirrors them to the engine's sound player. The getters
 * read the save each time, so no copy is held here that could go stale.
 */
#include "game/side/SettingsMgr.h"

#include "engine/audio/Audio.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"

void SettingsMgr::Init() {
    if (fw::Audio* audio = fw::Audio::Current()) {
        audio->SetMusicOn(MusicOn());
        audio->SetEffectsOn(SoundOn());
    }
}

bool SettingsMgr::MusicOn() const {
    return LocalSave::GetBool(SaveKey::OpenMusic, SaveDefault::OpenMusic);
}

void SettingsMgr::SetMusicOn(bool on) {
    LocalSave::SetBool(SaveKey::OpenMusic, on);
    // Without a sound player the choice is still saved, and a later Init applies it.
    if (fw::Audio* audio = fw::Audio::Current()) audio->SetMusicOn(on);
}

bool SettingsMgr::SoundOn() const {
    return LocalSave::GetBool(SaveKey::OpenSound, SaveDefault::OpenSound);
}

void SettingsMgr::SetSoundOn(bool on) {
    LocalSave::SetBool(SaveKey::OpenSound, on);
    if (fw::Audio* audio = fw::Audio::Current()) audio->SetEffectsOn(on);
}
