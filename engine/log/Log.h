#pragma once
// The game's log: info, warning and error lines on spdlog (stderr), plus listeners that see
// every line (the harness trace, the capture sink of tests).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace fw {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error".
const char* ToString(LogLevel level);

class Log {
  public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    /// Writes an info line.
    static void Info(std::string_view text);
    /// Writes a warning line.
    static void Warning(std::string_view text);
    /// Writes an error line: bad content or data that was replaced by a default.
    static void Error(std::string_view text);
    /// Writes a line at `level`.
    static void Write(LogLevel level, std::string_view text);

    template <class... A>
    static void InfoF(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void WarningF(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    /// Adds a listener called with every line after it is written; returns its id (never 0).
    static int AddListener(Listener listener);
    /// Removes a listener by id; unknown ids are ignored.
    static void RemoveListener(int id);
    /// Lines below `level` are not printed to stderr (listeners still get them).
    static void SetConsoleLevel(LogLevel level);
    /// Turns the stderr output off or on (tests keep it quiet unless FLATWALK_LOG is set).
    static void SetConsoleEnabled(bool enabled);
};

/// Collects every log line written while it lives (tests).
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line captured so far, oldest first.
    const std::vector<Line>& Lines() const { return lines_; }
    /// True when some captured line at `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    /// Number of captured lines at `level`.
    int Count(LogLevel level) const;
    /// Forgets the lines captured so far.
    void Clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
    int id_ = 0;
};

}  // namespace fw
