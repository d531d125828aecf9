#pragma once
// The settings manager: brought up at start-up; it has nothing to set up yet.

#include "game/frame/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
  public:
    /// Does nothing.
    void Init() {}
    /// Does nothing.
    void Clear() {}
};
