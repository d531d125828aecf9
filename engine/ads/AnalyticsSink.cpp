/*
 * Sends each reported event to the log, to the trace when tracing is on, and to a file when one is
 * open. DesignEvent and AppEvent only choose the type string and extra fields; Write does all the
 * output. SetFile may be called at any time, but the file gets only events reported after it.
 */
#include "engine/ads/AnalyticsSink.h"

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace fw {

AnalyticsSink& AnalyticsSink::Current() {
    return Engine::Current().Service<AnalyticsSink>();
}

void AnalyticsSink::SetFile(const std::string& path) {
    out_.close();
    path_.clear();
    if (path.empty()) return;
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // Append mode keeps the lines already in the file. A successful open also clears the fail flag
    // that close() sets when no file was open.
    out_.open(path, std::ios::app);
    if (!out_) {
        Log::Error("AnalyticsSink: cannot append to " + path + "; events go to the log and the trace only");
        return;
    }
    path_ = path;
}

void AnalyticsSink::DesignEvent(const std::string& id, const nlohmann::json& extra) {
    Write("design", id, extra);
}

void AnalyticsSink::AppEvent(const std::string& name) {
    Write("app", name, nlohmann::json::object());
}

void AnalyticsSink::Write(const char* type, const std::string& name, const nlohmann::json& extra) {
    Log::InfoF("analytics {} event {}", type, name);
    nlohmann::json line = {{"time", engine_.time().time()},
                           {"frame", engine_.time().frameCount()},
                           {"type", type},
                           {"name", name}};
    if (Trace::Enabled()) {
        nlohmann::json fields = {{"type", type}, {"name", name}};
        // Extra fields reach the trace only, not the file line; an extra key "type" or "name"
        // replaces the value set above.
        if (extra.is_object())
            for (auto it = extra.begin(); it != extra.end(); ++it) fields[it.key()] = it.value();
        Trace::Emit("event", fields);
    }
    if (out_.is_open()) {
        // One line per event, flushed, so a run that is killed keeps what it reported.
        out_ << line.dump() << '\n';
        out_.flush();
    }
}

}  // namespace fw
