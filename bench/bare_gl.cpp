// The yardstick for start-up and memory: a bare SDL2 + OpenGL program that opens a window with a
// GL 3.3 core context, clears it, swaps and reads one pixel back, and nothing else. The game's
// start-up time and peak memory are given as ratios to this program's.
//
//   bench_bare_gl --startup-only   prints start-up (ms, from main) and peak RSS, then exits
//   bench_bare_gl                  the same, then the per-frame cost of clear + swap + read
//
// Offscreen (SDL's offscreen driver) unless FLATWALK_BENCH_WINDOWED is set, so it runs anywhere.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include "engine/core/DesignResolution.h"

namespace {

SDL_Window* g_window = nullptr;

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

bool Open() {
    if (!std::getenv("FLATWALK_BENCH_WINDOWED")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    g_window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fw::kDesignWidth,
                                fw::kDesignHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    return g_window && SDL_GL_CreateContext(g_window);
}

unsigned Frame() {
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(g_window);
    unsigned char px[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return px[2];
}

void BM_BareFrame(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Frame());
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!Open()) {
        std::fprintf(stderr, "bare_gl: no GL context: %s\n", SDL_GetError());
        return 1;
    }
    const unsigned blue = Frame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "bare_gl: start-up %.1f ms (window, context, first frame read back; pixel blue %u), peak RSS %ld "
        "KB\n",
        ms, blue, PeakRssKb());
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--startup-only") == 0) return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bare_gl: peak RSS %ld KB\n", PeakRssKb());
    return 0;
}
