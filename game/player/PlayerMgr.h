#pragma once
// PlayerMgr: entry points the start-up sequence calls; the behaviour is filled in by its owner.

#include "game/frame/Singleton.h"

class PlayerMgr : public Singleton<PlayerMgr> {
public:
    void InitMsg();
    void CreatePlayer();
    void OnUpdate();
};
