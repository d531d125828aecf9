#include "engine/core/Random.h"

namespace fw {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Own mapping instead of std::uniform_int_distribution: its algorithm differs between
    // standard libraries, and the web build must draw the same numbers.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    uint64_t r = (static_cast<uint64_t>(gen_()) * span) >> 32;
    return min + static_cast<int>(r);
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    double u = static_cast<double>(gen_()) / 4294967295.0;
    return static_cast<float>(min + (max - min) * u);
}

}  // namespace fw
