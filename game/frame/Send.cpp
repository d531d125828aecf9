/*
 * Forwards each static call to the one bus instance, made on first use; a send without arguments
 * passes EmptyArgs().
 */
#include "game/frame/Send.h"

void Send::SendMsg(SendType type, const BoxedArgs& objs) {
    Instance().BaseSendMsg(type, objs);
}

void Send::SendMsg(SendType type) {
    Instance().BaseSendMsg(type, EmptyArgs());
}

void Send::RegisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance().BaseRegisterMsg(type, callback);
}

void Send::UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance().BaseUnregisterMsg(type, callback);
}
