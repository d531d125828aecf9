// flatwalk: the game in a window, or headless with --headless (see README.md).
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
    ParseResult r = ParseAppOptions(argc, argv);
    if (!r.ok) {
        std::fprintf(r.exitCode == 0 ? stdout : stderr, "%s\n", r.message.c_str());
        return r.exitCode;
    }
#if defined(__GLIBC__)
    // While frames are drawn one after another (a window, or --draw), the main thread's frames
    // shrank the heap (brk) and faulted the pages back in on the next frame under glibc's default
    // 128 KiB trim threshold: about 1 ms of each such frame on 2 cores. Freed heap is then kept (up
    // to 256 MiB) and the heap grows 16 MiB at a time instead; untouched pages cost no memory. A
    // run that draws once or not at all keeps the default, which gives back what it frees and so
    // peaks lower.
    if (!r.options.headless || r.options.draw) {
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_TOP_PAD, 16 << 20);
    }
#endif
    return App::Run(r.options, argv[0]);
}
