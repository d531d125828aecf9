#include "engine/log/Trace.h"

namespace fw {
namespace {
Trace::Sink& TheSink() {
    static Trace::Sink s;
    return s;
}
}  // namespace

void Trace::SetSink(Sink sink) { TheSink() = std::move(sink); }
bool Trace::Enabled() { return static_cast<bool>(TheSink()); }
void Trace::Emit(const std::string& kind, const nlohmann::json& fields) {
    if (auto& s = TheSink()) s(kind, fields);
}

}  // namespace fw
