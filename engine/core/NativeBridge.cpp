/*
 * Writes the call to the log, then emits a trace event whose fields are class and method.
 */
#include "engine/core/NativeBridge.h"

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace fw {

bool NativeBridge::CallStatic(const std::string& className, const std::string& method) {
    Log::Info("native call " + className + "." + method + " (no host)");
    Trace::Emit("native", {{"class", className}, {"method", method}});
    return false;
}

}  // namespace fw
