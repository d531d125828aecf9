// The harness's input timeline parser (--input FILE): any text as a timeline.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/InputTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TimelineParse r = ParseTimeline(text, "fuzz");
    if (r.ok && !r.events.empty() && r.events.front().time > r.events.back().time) __builtin_trap();
    return 0;
}
