#pragma once
// Calls into the host platform's native classes (a phone's plugins). On desktop and in the browser
// there is no such host: a call is recorded in the log and the trace and reports false.

#include <string>

namespace fw {

class NativeBridge {
  public:
    /// Calls the static, argument-less `method` of the native class `className`. Returns true when
    /// a host ran it; false here, after logging "native call className.method (no host)".
    static bool CallStatic(const std::string& className, const std::string& method);
};

}  // namespace fw
