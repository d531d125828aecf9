#pragma once
// SceneMgr: entry points the start-up sequence calls; the behaviour is filled in by its owner.

#include "game/frame/Singleton.h"

class SceneMgr : public Singleton<SceneMgr> {
public:
    void Init();
    void Update();
};
