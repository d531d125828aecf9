#pragma once
// The run trace: structured events (bus messages, windows opened and closed, analytics events)
// that the harness writes as JSON lines with game time and frame. Emitting costs one check when
// no sink is installed.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace fw {

class Trace {
  public:
    using Sink = std::function<void(const std::string& kind, const nlohmann::json& fields)>;

    /// Installs the sink (null removes it). The harness installs one for --trace.
    static void SetSink(Sink sink);
    /// True when a sink is installed (skip building fields when false).
    static bool Enabled();
    /// Sends one event of `kind` ("message", "window", "event", ...) with its fields.
    static void Emit(const std::string& kind, const nlohmann::json& fields);
    /// One trace line as every sink writes it: game time "t" (seconds, rounded to the microsecond
    /// so runs compare equal), "frame", "kind", then `fields` merged in (a value that is not an
    /// object goes under "value"). Time and frame are 0 without an engine.
    static nlohmann::json Line(const std::string& kind, const nlohmann::json& fields);
    /// Line() as one line of JSON text, invalid UTF-8 in a text replaced (a log line must not
    /// abort the run).
    static std::string LineText(const std::string& kind, const nlohmann::json& fields);

    using StateProvider = std::function<nlohmann::json()>;
    /// Registers a part of the final state line under `key` (e.g. "windows", "level"), replacing
    /// an earlier provider of that key. Returns an id for RemoveStateProvider.
    static int AddStateProvider(const std::string& key, StateProvider provider);
    static void RemoveStateProvider(int id);
    /// Every provider's value under its key, in key order.
    static nlohmann::json CollectState();
};

}  // namespace fw
