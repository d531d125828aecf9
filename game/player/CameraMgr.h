#pragma once
// CameraMgr: entry points the start-up sequence calls; the behaviour is filled in by its owner.

#include "game/frame/Singleton.h"

class CameraMgr : public Singleton<CameraMgr> {
public:
    void Init();
    void Update();
};
