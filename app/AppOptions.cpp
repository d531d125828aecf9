/*
 * Turns argv into an AppOptions in two passes. CLI11 first fills the bound fields and applies the
 * per-option checks; the KEY=VALUE presets and the WxH size land in local strings, which the
 * helpers then split and range-check. The result's ok stays false until every step has passed, so
 * an early return carries an exit code and a message, and its options may be only partly filled.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>

#include <fmt/format.h>

namespace {

// Splits at the first '=', so "name=a=b" gives key "name" and value "a=b". An empty key ("=5") is
// refused, but "name=" passes with an empty value, which --pref-str accepts and ParseInt later
// turns down for --pref.
bool SplitKeyValue(const std::string& s, std::string& key, std::string& value) {
    auto eq = s.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = s.substr(0, eq);
    value = s.substr(eq + 1);
    return true;
}

// Accepts a decimal number only when it fills the whole string: "12ab" stops at 'a' and fails.
// `out` is written only on success.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    // strtol sets errno on overflow but doesn't clear it, so an old error would otherwise reject a
    // good number. The INT32 bounds below catch values that fit a 64-bit long but not an int.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

ParseResult ParseAppOptions(int argc, const char* const* argv) {
    ParseResult r;
    AppOptions& o = r.options;
    CLI::App app{"Flatwalk: a 3D puzzle game. Without --headless it opens a window."};
    std::vector<std::string> prefs, prefStrs;
    std::string size;
    // Negative means not given. The option's check refuses negative input, so -1 can't come from
    // the user, and --seconds 0 stays distinct from no --seconds.
    double seconds = -1;
    app.add_flag("--headless", o.headless, "run without a window, at a fixed 1/60 s frame");
    app.add_option("--content", o.content, "content root folder");
    app.add_option("--save", o.save, "settings store file");
    app.add_option("--seed", o.seed, "random seed");
    app.add_option("--seconds", seconds, "game time to run, in seconds")->check(CLI::NonNegativeNumber);
    app.add_option("--pref", prefs, "preset save value KEY=INT (repeatable)");
    app.add_option("--pref-str", prefStrs, "preset save value KEY=TEXT (repeatable)");
    app.add_option("--ads", o.ads, "ad provider behaviour")
        ->check(CLI::IsMember({"ready", "never", "instant"}));
    app.add_option("--input", o.input, "input timeline file")->check(CLI::ExistingFile);
    app.add_option("--trace", o.trace, "write a JSON lines trace to this file");
    app.add_option("--screenshot", o.screenshot, "draw the last frame to this PNG file");
    app.add_option("--size", size,
                   fmt::format("screenshot size WxH (default {}x{})", fw::kDesignWidth, fw::kDesignHeight));
    app.add_flag("--stats", o.stats, "print frame times at exit");
    app.add_option("--frame-times", o.frameTimes,
                   "with --headless: write each frame's number, game time and milliseconds (whole frame, "
                   "game step and draw, the wait for the drawn frame) to this CSV file");
    app.add_flag("--draw", o.draw, "with --headless: draw every frame offscreen at --size");
    app.add_option("--render-scale", o.renderScale,
                   "the 3D view's resolution as a share of the screen's, 0.6 to 1; 0 picks it from frame "
                   "times (default 1)")
        ->check(CLI::Range(0.0, 1.0));
    // The option is kept so --levels can require it: --levels 3 without --autoplay is a parse
    // error.
    auto* autoplay = app.add_flag("--autoplay", o.autoplay, "a bot plays the levels from content/solutions/");
    app.add_option("--levels", o.levels,
                   "with --autoplay: levels to complete (default: every level with a solution)")
        ->check(CLI::Range(1, 1000000))
        ->needs(autoplay);
    app.add_flag("--check-content", o.checkContent,
                 "check every level, prefab, window, table and solution against the contracts the game "
                 "relies on, print each problem and exit (1 when there is one)");
    try {
        // CallForHelp derives from ParseError, so its handler must come first; otherwise --help
        // would end as bad input with exit code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        r.exitCode = 0;
        r.message = app.help();
        return r;
    } catch (const CLI::ParseError& e) {
        r.exitCode = 2;
        r.message = std::string("flatwalk: ") + e.what() + "\nRun with --help for the options.";
        return r;
    }
    if (seconds >= 0) o.seconds = seconds;
    for (const auto& p : prefs) {
        std::string k, v;
        int n = 0;
        if (!SplitKeyValue(p, k, v) || !ParseInt(v, n)) {
            r.exitCode = 2;
            r.message = "flatwalk: --pref expects KEY=INT (a 32-bit integer), got \"" + p + "\"";
            return r;
        }
        // A repeated key overwrites the earlier one, so the last --pref for it wins.
        o.prefInts[k] = n;
    }
    for (const auto& p : prefStrs) {
        std::string k, v;
        if (!SplitKeyValue(p, k, v)) {
            r.exitCode = 2;
            r.message = "flatwalk: --pref-str expects KEY=TEXT, got \"" + p + "\"";
            return r;
        }
        o.prefStrings[k] = v;
    }
    if (!size.empty()) {
        auto x = size.find_first_of("xX");
        int w = 0, h = 0;
        // "640x480" splits at index 3 into 640 and 480. "640x" fails on the empty height and
        // "640x480x2" on the second 'x'. Width and height are copied to the options only once both
        // have passed.
        if (x == std::string::npos || !ParseInt(size.substr(0, x), w) || !ParseInt(size.substr(x + 1), h) ||
            w < 16 || h < 16 || w > 8192 || h > 8192) {
            r.exitCode = 2;
            r.message = "flatwalk: --size expects WxH between 16 and 8192, got \"" + size + "\"";
            return r;
        }
        o.width = w;
        o.height = h;
    }
    r.ok = true;
    return r;
}
