#include "app/TraceWriter.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

TraceWriter::~TraceWriter() {
    if (logListener_) fw::Log::RemoveListener(logListener_);
    if (out_.is_open()) fw::Trace::SetSink(nullptr);
}

bool TraceWriter::Open(const std::string& path, std::string& error) {
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) {
        error = path + ": cannot write the trace file";
        return false;
    }
    logListener_ = fw::Log::AddListener([this](fw::LogLevel level, const std::string& text) {
        Write("log", {{"level", fw::ToString(level)}, {"text", text}});
    });
    fw::Trace::SetSink(
        [this](const std::string& kind, const nlohmann::json& fields) { Write(kind, fields); });
    return true;
}

void TraceWriter::Write(const std::string& kind, const nlohmann::json& fields) {
    if (!out_.is_open()) return;
    nlohmann::json line = nlohmann::json::object();
    fw::Engine* e = fw::Engine::TryCurrent();
    // Game time rounded to the microsecond keeps lines readable and identical across runs.
    double t = e ? e->time().time() : 0.0;
    line["t"] = static_cast<double>(static_cast<long long>(t * 1e6 + 0.5)) / 1e6;
    line["frame"] = e ? e->time().frameCount() : 0;
    line["kind"] = kind;
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    } else if (!fields.is_null()) {
        line["value"] = fields;
    }
    // Invalid UTF-8 in a log text must not abort the run: replace it.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void TraceWriter::Finish(const nlohmann::json& state) {
    if (!out_.is_open()) return;
    if (logListener_) fw::Log::RemoveListener(logListener_);
    logListener_ = 0;
    Write("state", state);
    fw::Trace::SetSink(nullptr);
    out_.close();
}
