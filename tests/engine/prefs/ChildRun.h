#pragma once
// Runs a function in a forked child that reports progress over a pipe, so a test can kill the
// child at a known point (or let it crash) and then check what the child had finished.

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

/// Skips the calling test where no process can be forked (the web build's tests run as
/// WebAssembly under Node, one process without fork()).
#ifdef __EMSCRIPTEN__
#define FW_SKIP_WITHOUT_FORK() GTEST_SKIP() << "no fork() in WebAssembly"
#else
#define FW_SKIP_WITHOUT_FORK() (void)0
#endif

class ChildReporter {
  public:
    explicit ChildReporter(int fd) : fd_(fd) {}
    /// Tells the parent that step `n` has returned.
    void Report(int32_t n) {
        const char* p = reinterpret_cast<const char*>(&n);
        size_t left = sizeof n;
        while (left > 0) {
            ssize_t w = ::write(fd_, p, left);
            if (w <= 0) _exit(3);
            p += w;
            left -= static_cast<size_t>(w);
        }
    }

  private:
    int fd_;
};

struct ChildResult {
    int status = 0;                // waitpid status
    std::vector<int32_t> reports;  // every step the child reported, in order
    std::string stderrText;        // everything the child wrote to stderr
};

/// Forks, runs `body` in the child (which then exits with 0) and collects its reports and
/// stderr. With `killAfter` >= 0 the parent sends SIGKILL as soon as that many reports arrived.
inline ChildResult RunChild(const std::function<void(ChildReporter&)>& body, int killAfter = -1) {
    ChildResult result;
    int rep[2], err[2];
    if (pipe(rep) != 0 || pipe(err) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        close(rep[0]);
        close(err[0]);
        dup2(err[1], STDERR_FILENO);
        ChildReporter reporter(rep[1]);
        body(reporter);
        _exit(0);  // no atexit handlers, no test framework teardown in the child
    }
    close(rep[1]);
    close(err[1]);
    std::string repBytes;
    bool killed = false;
    pollfd fds[2] = {{rep[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int openPipes = 2;
    while (openPipes > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (pollfd& f : fds) {
            if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = read(f.fd, buf, sizeof buf);
            if (n <= 0) {
                close(f.fd);
                f.fd = -1;
                --openPipes;
                continue;
            }
            (f.fd == rep[0] ? repBytes : result.stderrText).append(buf, static_cast<size_t>(n));
        }
        if (!killed && killAfter >= 0 && static_cast<int>(repBytes.size() / sizeof(int32_t)) >= killAfter) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    waitpid(pid, &result.status, 0);
    for (size_t i = 0; i + sizeof(int32_t) <= repBytes.size(); i += sizeof(int32_t)) {
        int32_t v;
        std::memcpy(&v, repBytes.data() + i, sizeof v);
        result.reports.push_back(v);
    }
    return result;
}
