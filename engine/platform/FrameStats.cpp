#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

namespace fw {

double FrameStats::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FrameStats::Add(double seconds) {
    samples_.push_back(seconds > 0 ? seconds : 0);
}

double FrameStats::Max() const {
    return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

double FrameStats::Percentile(double percent) const {
    if (samples_.empty()) return 0;
    percent = std::clamp(percent, 0.0, 100.0);
    std::vector<double> s = samples_;
    // Nearest rank: the smallest value with at least `percent` of the samples at or below it.
    size_t rank = size_t(std::ceil(percent / 100.0 * double(s.size())));
    if (rank > 0) --rank;
    std::nth_element(s.begin(), s.begin() + long(rank), s.end());
    return s[rank];
}

std::string FrameStats::Summary() const {
    return fmt::format("frames {}, median {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms", count(), Median() * 1000,
                       P99() * 1000, Max() * 1000);
}

}  // namespace fw
