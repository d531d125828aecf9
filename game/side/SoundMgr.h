#pragma once
// The sound player on the persistent start-up object. No game code plays a sound through it
// yet; it exists so that the start-up object carries its one instance from the first frame.

#include "game/frame/Singleton.h"

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {};
