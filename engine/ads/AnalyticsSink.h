#pragma once
// Where analytics events end up on this platform: every event is written to the log and the run
// trace (kind "event") and, once a file is set, appended to it as one JSON line
//   {"time": 12.5, "frame": 750, "type": "design", "name": "SceneLevel:3"}
// so a run's events survive it (the game keeps them as "events.jsonl" beside its save).
// Design events are colon-separated identifiers; app events are plain names.

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace fw {

class AnalyticsSink : public EngineService {
  public:
    explicit AnalyticsSink(Engine& engine) : engine_(engine) {}

    /// The sink of the current engine (created on first use, without a file).
    static AnalyticsSink& Current();

    /// Appends every later event to `path` (missing folders are made). Empty: no file. A file
    /// that cannot be opened: an error line, and events go to the log and the trace only.
    void SetFile(const std::string& path);
    /// The file events are appended to; empty when none.
    const std::string& file() const { return path_; }

    /// Reports a design event; `extra` fields (an object) are added to its trace line.
    void DesignEvent(const std::string& id, const nlohmann::json& extra = nlohmann::json::object());
    /// Reports a named app event.
    void AppEvent(const std::string& name);

  private:
    void Write(const char* type, const std::string& name, const nlohmann::json& extra);

    Engine& engine_;
    std::string path_;
    std::ofstream out_;
};

}  // namespace fw
