#include "game/frame/BaseSend.h"

#include "engine/log/Log.h"

namespace bus_detail {

void TraceMessage(const std::string& kind, int value, const BoxedArgs& objs) {
    // "type", not "kind": the trace file's own "kind" field says what a line is ("message").
    fw::Trace::Emit("message", {{"type", kind}, {"value", value}, {"args", RenderArgs(objs)}});
}

void LogSkippedListener(const std::string& kind, const BroadcastCallBack& callback,
                        const BusArgError& error) {
    fw::Log::ErrorF("Send {}: listener on {} skipped, {}", kind, callback.TargetName(), error.what());
}

}  // namespace bus_detail
