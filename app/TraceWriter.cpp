/*
 * Routes log lines and trace events into one file through two callbacks that hold `this`. Both
 * must be detached before the object goes, which Finish does on a normal end and the destructor on
 * an early one.
 */
#include "app/TraceWriter.h"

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
    // Reached only once the file is open, so a failed Open installs neither callback.
    logListener_ = fw::Log::AddListener([this](fw::LogLevel level, const std::string& text) {
        Write("log", {{"level", fw::ToString(level)}, {"text", text}});
    });
    fw::Trace::SetSink(
        [this](const std::string& kind, const nlohmann::json& fields) { Write(kind, fields); });
    return true;
}

void TraceWriter::Write(const std::string& kind, const nlohmann::json& fields) {
    if (!out_.is_open()) return;
    out_ << fw::Trace::LineText(kind, fields) << '\n';
}

void TraceWriter::Finish(const nlohmann::json& state) {
    if (!out_.is_open()) return;
    // Detached first so no log line can follow the state line; the zeroed id keeps the destructor
    // from removing it again.
    if (logListener_) fw::Log::RemoveListener(logListener_);
    logListener_ = 0;
    Write("state", state);
    fw::Trace::SetSink(nullptr);
    out_.close();
}
