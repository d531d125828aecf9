#pragma once
// The gift manager: start-up creates its instance; the gift offer itself lives in its window.

#include "game/frame/Singleton.h"

class GiftMgr : public Singleton<GiftMgr> {
  public:
    /// Does nothing.
    void Init() {}
    /// Does nothing.
    void InitMsg() {}
    /// Does nothing.
    void Clear() {}
    /// Does nothing.
    void ClearMsg() {}
};
