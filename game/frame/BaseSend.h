#pragma once
// A message bus keyed by T, singleton of its concrete type K. Sending is a direct, ordered
// fan-out on the caller's thread: no queue, no priority, no filtering.
//
// Dispatch walks the kind's live list by index and re-reads the list and its count before every
// step. That makes these orders part of the contract:
//   - a listener registered for the kind during its dispatch is called in the same dispatch;
//   - removing a listener at or before the current index shifts the later ones forward, so the
//     one that moves into the current slot is not called in this dispatch;
//   - a listener removed after the current index is simply not called;
//   - a nested send runs to completion before the outer dispatch goes on.
// The listener about to be called is copied out of the list first: a listener that registers or
// removes listeners may reallocate the list while its own call is running.
//
// T needs `std::string ToString(T)` (found by argument-dependent lookup) and a conversion to int;
// both feed the trace line and the error line of a skipped listener.

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/Trace.h"
#include "game/frame/BoxedArgs.h"
#include "game/frame/BroadcastCallBack.h"
#include "game/frame/Singleton.h"

namespace bus_detail {
/// Emits the trace event "message": {"type": kind name, "value": its number, "args": [...]}.
void TraceMessage(const std::string& kind, int value, const BoxedArgs& objs);
/// Logs the error line for a listener skipped because it misread its arguments.
void LogSkippedListener(const std::string& kind, const BroadcastCallBack& callback, const BusArgError& error);
}  // namespace bus_detail

template <class T, class K>
class BaseSend : public Singleton<K> {
  public:
    /// Per kind, its listeners in registration order. A kind's list is created on its first
    /// registration and stays, possibly empty, for the life of the bus.
    std::unordered_map<T, std::vector<BroadcastCallBack>> broadcastTable;

    /// Appends `callback` to the kind's listeners; nothing when an equal listener (same target
    /// and method) is already there, which keeps its first position.
    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
        std::vector<BroadcastCallBack>& list = broadcastTable[type];
        if (std::find(list.begin(), list.end(), callback) != list.end()) return;
        list.push_back(callback);
    }

    /// Removes the first listener equal to `callback`; nothing when there is none.
    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        auto found = broadcastTable.find(type);
        if (found == broadcastTable.end()) return;
        std::vector<BroadcastCallBack>& list = found->second;
        auto at = std::find(list.begin(), list.end(), callback);
        if (at != list.end()) list.erase(at);
    }

    /// Calls every listener of the kind with `objs`, in order (see the file comment for changes to
    /// the list during the dispatch). Writes the message to the trace first. A listener whose
    /// unboxing fails is logged and skipped; the others still run.
    void BaseSendMsg(T type, const BoxedArgs& objs) {
        if (fw::Trace::Enabled()) bus_detail::TraceMessage(ToString(type), static_cast<int>(type), objs);
        for (size_t index = 0;; ++index) {
            auto found = broadcastTable.find(type);
            if (found == broadcastTable.end() || index >= found->second.size()) return;
            const BroadcastCallBack callback = found->second[index];
            try {
                callback(objs);
            } catch (const BusArgError& error) {
                bus_detail::LogSkippedListener(ToString(type), callback, error);
            }
        }
    }
};
