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

    using StateProvider = std::function<nlohmann::json()>;
    /// Registers a part of the final state line under `key` (e.g. "windows", "level"), replacing
    /// an earlier provider of that key. Returns an id for RemoveStateProvider.
    static int AddStateProvider(const std::string& key, StateProvider provider);
    static void RemoveStateProvider(int id);
    /// Every provider's value under its key, in key order.
    static nlohmann::json CollectState();
};

}  // namespace fw
