#pragma once
// A subscription table: the kinds an object listens to on the bus, each with its handler, in
// registration order. RegisterAll and UnregisterAll walk the same table, so a listener is never
// added without being removed again, and the order listeners of one kind are called in is the
// order of the table rows across objects, as they registered.
//
//     const MsgTable<PlayerMgr> kMessages = {
//         {SendType::CtrlDown, Listen<&PlayerMgr::CtrlDown>},
//         {SendType::Restart, Listen<&PlayerMgr::OnRestart>},
//     };
//     void PlayerMgr::InitMsg() { RegisterAll(kMessages, this); }
//     void PlayerMgr::ClearMsg() { UnregisterAll(kMessages, this); }

#include <initializer_list>

#include "game/frame/BroadcastCallBack.h"
#include "game/frame/Send.h"
#include "game/frame/SendType.h"

namespace msgtable_detail {
template <class M>
struct MemberOf;
template <class C>
struct MemberOf<void (C::*)(const BoxedArgs&)> {
    using type = C;
};
template <class C>
struct MemberOf<void (C::*)()> {
    using type = C;
};
}  // namespace msgtable_detail

/// One row: a kind and the listener of `T` for it.
template <class T>
struct MsgBinding {
    SendType type;
    BroadcastCallBack (*make)(T*);
};

template <class T>
using MsgTable = std::initializer_list<MsgBinding<T>>;

/// The listener calling `Method` (a member function with or without the argument array) on `self`.
template <auto Method>
BroadcastCallBack Listen(typename msgtable_detail::MemberOf<decltype(Method)>::type* self) {
    return BroadcastCallBack(self, Method);
}

/// Registers every row of `table` for `self`, in table order.
template <class T>
void RegisterAll(MsgTable<T> table, T* self) {
    for (const MsgBinding<T>& m : table) Send::RegisterMsg(m.type, m.make(self));
}

/// Removes every listener RegisterAll added for `self` from `table`.
template <class T>
void UnregisterAll(MsgTable<T> table, T* self) {
    for (const MsgBinding<T>& m : table) Send::UnregisterMsg(m.type, m.make(self));
}
