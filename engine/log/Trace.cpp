/*
 * Passes structured events to one installed sink and builds their JSON line form. Line stamps time
 * and frame from the current engine, and CollectState gathers values from providers held in a map
 * sorted by key.
 */
#include "engine/log/Trace.h"

#include "engine/core/Engine.h"

#include <map>

namespace fw {
namespace {

Trace::Sink& TheSink() {
    static Trace::Sink s;
    return s;
}

struct Provider {
    int id;
    Trace::StateProvider fn;
};

std::map<std::string, Provider>& Providers() {
    static std::map<std::string, Provider> p;
    return p;
}

int g_nextProvider = 1;

}  // namespace

void Trace::SetSink(Sink sink) {
    TheSink() = std::move(sink);
}
bool Trace::Enabled() {
    return static_cast<bool>(TheSink());
}
void Trace::Emit(const std::string& kind, const nlohmann::json& fields) {
    if (auto& s = TheSink()) s(kind, fields);
}

nlohmann::json Trace::Line(const std::string& kind, const nlohmann::json& fields) {
    nlohmann::json line = nlohmann::json::object();
    Engine* e = Engine::TryCurrent();
    const double t = e ? e->time().time() : 0.0;
    // Rounds by adding a half and truncating: 1.2345678 scales to 1234567.8, becomes 1234568 and
    // ends as 1.234568.
    line["t"] = static_cast<double>(static_cast<long long>(t * 1e6 + 0.5)) / 1e6;
    line["frame"] = e ? e->time().frameCount() : 0;
    line["kind"] = kind;
    if (fields.is_object()) {
        // Merged last, so a field named "t", "frame" or "kind" replaces the stamped value.
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    } else if (!fields.is_null()) {
        line["value"] = fields;
    }
    return line;
}

std::string Trace::LineText(const std::string& kind, const nlohmann::json& fields) {
    return Line(kind, fields).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int Trace::AddStateProvider(const std::string& key, StateProvider provider) {
    int id = g_nextProvider++;
    // Replacing a provider gives the key a new id, so a later removal with the old id leaves the
    // newer provider in place.
    Providers()[key] = {id, std::move(provider)};
    return id;
}

void Trace::RemoveStateProvider(int id) {
    for (auto it = Providers().begin(); it != Providers().end(); ++it)
        if (it->second.id == id) {
            Providers().erase(it);
            return;
        }
}

nlohmann::json Trace::CollectState() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [k, p] : Providers())
        if (p.fn) out[k] = p.fn();
    return out;
}

}  // namespace fw
