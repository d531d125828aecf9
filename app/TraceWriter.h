#pragma once
// Writes the --trace file: one JSON object per line with game time "t" (seconds), "frame" and
// "kind" ("log", "message", "window", "event", ... and a final "state"). Installs itself as the
// log listener and the trace sink while it lives.

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

class TraceWriter {
  public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Opens (truncates) the file and starts listening; false with `error` set when it can't.
    bool Open(const std::string& path, std::string& error);
    /// Writes one line of `kind` with the fields merged in.
    void Write(const std::string& kind, const nlohmann::json& fields);
    /// Writes the final state line and closes the file.
    void Finish(const nlohmann::json& state);
    bool isOpen() const { return out_.is_open(); }

  private:
    std::ofstream out_;
    int logListener_ = 0;
};
