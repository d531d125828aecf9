// Start-up against the floor: the game's first drawn frame of level 1 at 750 x 1334 offscreen,
// written as a screenshot from a fresh save (`flatwalk --headless --seconds 0.0167 --screenshot`),
// and bench_bare_gl's window, context and one cleared frame read back, run in turn (game, bare,
// game, bare, ...) so that a machine whose speed drifts moves both alike. Prints each one's
// median wall time and peak RSS and the median of the pair-by-pair ratios.
//
//   bench_startup [--runs N]   N pairs (default 15)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
    double seconds = 0;
    long peakKb = 0;
    bool ok = false;
};

// Runs `argv` with its output thrown away; wall time from fork to reaping, and the child's peak RSS.
Run Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Run r;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) return r;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peakKb = use.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[i + 1]));
    const std::filesystem::path tmp =
        std::filesystem::temp_directory_path() / ("flatwalk-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(tmp);
    const std::string save = (tmp / "save.db").string(), shot = (tmp / "first.png").string();
    const std::vector<std::string> game{FLATWALK_APP_PATH, "--headless", "--seconds", "0.0167",
                                        "--screenshot",    shot,         "--save",    save};
    const std::vector<std::string> bare{FLATWALK_BARE_GL_PATH, "--startup-only"};

    std::vector<double> gameS, bareS, ratio, gameKb, bareKb;
    for (int i = 0; i <= runs; ++i) {  // the first pair warms the file cache and is not counted
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(save + suffix, ec);
        const Run g = Spawn(game);
        const Run b = Spawn(bare);
        if (!g.ok || !b.ok) {
            std::fprintf(stderr, "startup: %s failed\n", !g.ok ? FLATWALK_APP_PATH : FLATWALK_BARE_GL_PATH);
            return 1;
        }
        if (i == 0) continue;
        gameS.push_back(g.seconds);
        bareS.push_back(b.seconds);
        ratio.push_back(g.seconds / b.seconds);
        gameKb.push_back(double(g.peakKb));
        bareKb.push_back(double(b.peakKb));
    }
    std::filesystem::remove_all(tmp);
    std::printf("startup: game first frame %.3f s, peak %.1f MiB\n", Median(gameS), Median(gameKb) / 1024);
    std::printf("startup: bare GL          %.3f s, peak %.1f MiB\n", Median(bareS), Median(bareKb) / 1024);
    std::printf("startup: ratio %.2fx (median of %d pairs; goal <= 1.3x), peak ratio %.2fx (goal <= 1.3x)\n",
                Median(ratio), runs, Median(gameKb) / Median(bareKb));
    return 0;
}
