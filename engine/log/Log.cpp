/*
 * Sends each line to a stderr logger and then to the registered listeners. The console level and
 * switch affect the stderr part alone. The shared state is built on first use, and LogCapture is
 * itself a listener, registered for as long as the object lives.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <utility>

namespace fw {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
    int depth = 0;  // guards against a listener that logs from inside a listener
};

LogState& State() {
    static LogState s;
    // spdlog registers the logger under its name and rejects a duplicate, so it is created just
    // once. The "_st" logger does no locking, so logging must stay on one thread.
    if (!s.console) {
        s.console = spdlog::stderr_color_st("flatwalk");
        s.console->set_pattern("[%l] %v");
        s.console->set_level(spdlog::level::info);
    }
    return s;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.consoleEnabled && static_cast<int>(level) >= static_cast<int>(s.consoleLevel)) {
        switch (level) {
            case LogLevel::Info:
                // The text is passed as an argument, not as the format string, so braces in it
                // print as they are.
                s.console->info("{}", text);
                break;
            case LogLevel::Warning:
                s.console->warn("{}", text);
                break;
            case LogLevel::Error:
                s.console->error("{}", text);
                break;
        }
    }
    // A line logged by a listener has been printed above but stops here; passing it on could
    // recurse without end.
    if (s.depth > 0) return;
    ++s.depth;
    std::string line(text);
    // A listener may remove itself while it runs: call a snapshot.
    auto snapshot = s.listeners;
    // A listener removed by an earlier one during this loop still receives the current line.
    for (auto& [id, fn] : snapshot) {
        if (fn) fn(level, line);
    }
    --s.depth;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    for (auto it = s.listeners.begin(); it != s.listeners.end(); ++it) {
        if (it->first == id) {
            s.listeners.erase(it);
            return;
        }
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    // The callback keeps this pointer, so the object must not be copied or moved, and the
    // destructor has to unregister it.
    id_ = Log::AddListener([this](LogLevel l, const std::string& t) { lines_.push_back({l, t}); });
}
LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace fw
