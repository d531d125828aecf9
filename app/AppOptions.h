#pragma once
// The flatwalk command line: parsed into AppOptions, refused with a message and exit code 2 on
// bad input.

#include <map>
#include <optional>
#include <string>
#include <vector>
#include "engine/core/DesignResolution.h"

struct AppOptions {
    bool headless = false;
    std::string content;            // content root; empty: found beside the executable or source tree
    std::string save;               // settings store file; empty: the user's data folder
    unsigned seed = 20261222u;      // random seed
    std::optional<double> seconds;  // game time to run (headless default 10 s)
    std::map<std::string, int> prefInts;
    std::map<std::string, std::string> prefStrings;
    std::string ads = "ready";                                 // ready | never | instant
    std::string input;                                         // --input timeline file
    std::string trace;                                         // --trace JSON lines file
    std::string screenshot;                                    // --screenshot PNG file
    int width = fw::kDesignWidth, height = fw::kDesignHeight;  // --size WxH for screenshots and --draw
    bool draw = false;       // --draw: headless frames are drawn offscreen at --size
    float renderScale = -1;  // --render-scale: 3D view scale; 0: dynamic; < 0: not given
    bool stats = false;
    std::string frameTimes;  // --frame-times: one CSV line per headless frame
    bool autoplay = false;
    int levels = 0;             // --levels: levels the bot must complete (0: all with solutions)
    bool checkContent = false;  // --check-content: check the content's contracts and exit
};

struct ParseResult {
    bool ok = false;
    int exitCode = 0;     // 0 for --help, 2 for bad input
    std::string message;  // help text or the error
    AppOptions options;
};

/// Parses argv. Never throws; bad options give ok = false, exitCode 2 and a message naming them.
ParseResult ParseAppOptions(int argc, const char* const* argv);
