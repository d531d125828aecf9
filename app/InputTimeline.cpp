/*
 * Reads a timeline text line by line, splits each line into words and turns it into one event,
 * with the word count checked per verb. The first bad line ends the parse with its line number and
 * no events. Good events are sorted by time at the end, because App::FeedTimeline walks them from
 * the front and stops at the first one not yet due.
 */
#include "app/InputTimeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/platform/KeyNames.h"

namespace {

// The whole word must be a finite number: "1.5s" leaves the 's' unread, so eof() is false and it
// fails. The classic locale keeps '.' as the decimal point whatever the global locale is.
bool ToNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::istringstream is(s);
    is.imbue(std::locale::classic());
    is >> out;
    return !is.fail() && is.eof() && std::isfinite(out);
}

}  // namespace

TimelineParse ParseTimeline(const std::string& text, const std::string& source) {
    TimelineParse r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Clears the events already parsed, so a failed result never holds half a timeline. `lineNo`
    // is captured by reference and names the line being read.
    auto fail = [&](const std::string& why) {
        r.ok = false;
        r.error = source + ":" + std::to_string(lineNo) + ": " + why;
        r.events.clear();
        return r;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        // A '#' counts only at the start of the first word; "2 quit # done" has too many words and
        // is an error.
        if (w.empty() || w[0][0] == '#') continue;
        TimelineEvent e;
        if (!ToNumber(w[0], e.time) || e.time < 0)
            return fail("expected a time in seconds, got \"" + w[0] + "\"");
        if (w.size() < 2) return fail("missing the event after the time");
        const std::string& verb = w[1];
        if (verb == "down" || verb == "move" || verb == "up") {
            double x = 0, y = 0;
            if (w.size() != 4 || !ToNumber(w[2], x) || !ToNumber(w[3], y))
                return fail("\"" + verb + "\" expects two numbers X Y");
            e.kind = verb == "down"   ? TimelineEvent::Kind::Down
                     : verb == "move" ? TimelineEvent::Kind::Move
                                      : TimelineEvent::Kind::Up;
            e.x = static_cast<float>(x);
            e.y = static_cast<float>(y);
        } else if (verb == "tap") {
            // The path is a single word, so it can't contain spaces. Whether the object exists is
            // checked only when the event is fed.
            if (w.size() != 3) return fail("\"tap\" expects one UI path");
            e.kind = TimelineEvent::Kind::Tap;
            e.path = w[2];
        } else if (verb == "key") {
            if (w.size() != 4 || (w[3] != "down" && w[3] != "up"))
                return fail("\"key\" expects NAME down|up");
            if (!fw::IsKeyName(w[2]))
                return fail("unknown key \"" + w[2] +
                            "\" (key names as \"left\", \"a\", \"escape\", \"f11\", \"space\")");
            e.kind = TimelineEvent::Kind::Key;
            e.path = w[2];
            // Key names are stored in lower case. Taking unsigned char keeps std::tolower defined
            // for bytes above 127.
            std::transform(e.path.begin(), e.path.end(), e.path.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            e.keyDown = w[3] == "down";
        } else if (verb == "quit") {
            if (w.size() != 2) return fail("\"quit\" takes no arguments");
            e.kind = TimelineEvent::Kind::Quit;
        } else {
            return fail("unknown event \"" + verb + "\" (down, move, up, tap, key, quit)");
        }
        r.events.push_back(std::move(e));
    }
    // Lines may come in any time order. Stability keeps file order for equal times, so "1 down 5
    // 5" followed by "1 up 5 5" remains a press and then a release.
    std::stable_sort(r.events.begin(), r.events.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.time < b.time; });
    r.ok = true;
    return r;
}

TimelineParse LoadTimeline(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        TimelineParse r;
        r.error = path + ": cannot read the input file";
        return r;
    }
    // Errors found while parsing carry `path` as their source name.
    std::ostringstream ss;
    ss << f.rdbuf();
    return ParseTimeline(ss.str(), path);
}
