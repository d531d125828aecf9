#pragma once
// The --input timeline: one event per line, "T down X Y", "T move X Y", "T up X Y", "T tap PATH",
// "T key NAME down|up", "T quit", with T in seconds of game time and X, Y in screen pixels from
// the bottom left. Blank lines and lines starting with '#' are skipped.

#include <string>
#include <vector>

struct TimelineEvent {
    enum class Kind { Down, Move, Up, Tap, Key, Quit };
    double time = 0;  // seconds of game time
    Kind kind = Kind::Quit;
    float x = 0, y = 0;  // screen pixels (Down, Move, Up)
    std::string path;    // UI path below the UI root (Tap), key name (Key)
    bool keyDown = false;
};

struct TimelineParse {
    bool ok = false;
    std::string error;                  // "file:line: reason" when !ok
    std::vector<TimelineEvent> events;  // sorted by time, stable
};

/// Parses timeline text; `source` names it in errors.
TimelineParse ParseTimeline(const std::string& text, const std::string& source);
/// Reads and parses a timeline file.
TimelineParse LoadTimeline(const std::string& path);
