// flatwalk: the game in a window, or headless with --headless (see README.md).
#include <cstdio>

#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
    ParseResult r = ParseAppOptions(argc, argv);
    if (!r.ok) {
        std::fprintf(r.exitCode == 0 ? stdout : stderr, "%s\n", r.message.c_str());
        return r.exitCode;
    }
    return App::Run(r.options, argv[0]);
}
