#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace fw {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    const std::string text =
        fmt::format("assertion failed: {} ({}) at {}:{}", condition, message, file, line);
    Log::Error(text);
    // The log may write to a file only; the line must reach whoever watches the process die.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fw
