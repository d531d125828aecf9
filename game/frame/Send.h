#pragma once
// The game's message bus. Managers, level objects and windows post a SendType kind with its
// argument array; every listener of the kind runs at once, in registration order.
//
//     Send::RegisterMsg(SendType::CtrlDown, BroadcastCallBack(this, &PlayerMgr::CtrlDown));
//     Send::SendMsg(SendType::CtrlDown, {fw::Vector2(0.5f, 1.0f)});
//     Send::SendMsg(SendType::Restart);                       // the shared empty array
//     void PlayerMgr::CtrlDown(const BoxedArgs& objs) { auto dir = Unbox<fw::Vector2>(objs, 0); ... }
//
// The bus is a singleton made on first use; tests get a fresh one from
// SingletonRegistry::DestroyAll().

#include "game/frame/BaseSend.h"
#include "game/frame/BoxedArgs.h"
#include "game/frame/BroadcastCallBack.h"
#include "game/frame/SendType.h"

class Send : public BaseSend<SendType, Send> {
  public:
    /// Calls every listener of `type` with `objs` (the layout of SendType.h), in registration order.
    static void SendMsg(SendType type, const BoxedArgs& objs);
    /// Sends `type` with the shared empty array.
    static void SendMsg(SendType type);
    /// Adds `callback` for `type`; nothing when an equal listener is registered already.
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback);
    /// Removes the listener equal to `callback` from `type`; nothing when it is not registered.
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback);
};
