/*
 * Adds with a checked builtin; overflow needs operands of equal sign, so b alone picks the limit:
 * INT_MAX + 1 gives INT_MAX.
 */
#include "game/frame/SaturatingAdd.h"

#include <limits>

#include "engine/log/Log.h"

int SaturatingAdd(int a, int b, const std::string& what) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    const int held = b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    fw::Log::ErrorF("{}: {} + {} is beyond the int range; held at {}", what, a, b, held);
    return held;
}
