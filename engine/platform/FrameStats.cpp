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

int FrameStats::BucketOf(double seconds) {
    if (!(seconds > kFirstBucketSeconds)) return 0;
    // Bucket i >= 1 holds (first * ratio^(i-1), first * ratio^i].
    const double i = std::ceil(std::log(seconds / kFirstBucketSeconds) / std::log(kBucketRatio));
    return static_cast<int>(std::clamp(i, 1.0, double(kBuckets - 1)));
}

void FrameStats::Add(double seconds) {
    if (!(seconds > 0)) seconds = 0;  // also NaN
    ++buckets_[static_cast<size_t>(BucketOf(seconds))];
    if (count_ == 0 || seconds < min_) min_ = seconds;
    if (count_ == 0 || seconds > max_) max_ = seconds;
    ++count_;
}

double FrameStats::Percentile(double percent) const {
    if (count_ == 0) return 0;
    percent = std::clamp(percent, 0.0, 100.0);
    // Nearest rank: the smallest value with at least `percent` of the frames at or below it.
    uint64_t rank = static_cast<uint64_t>(std::ceil(percent / 100.0 * double(count_)));
    rank = std::clamp<uint64_t>(rank, 1, count_);
    uint64_t seen = 0;
    int bucket = kBuckets - 1;
    for (int i = 0; i < kBuckets; ++i) {
        seen += buckets_[static_cast<size_t>(i)];
        if (seen >= rank) {
            bucket = i;
            break;
        }
    }
    // The bucket's geometric middle is within half a bucket (0.5%) of every value in it.
    const double middle =
        bucket == 0 ? kFirstBucketSeconds / 2 : kFirstBucketSeconds * std::pow(kBucketRatio, bucket - 0.5);
    return std::clamp(middle, min_, max_);
}

std::string FrameStats::Summary() const {
    return fmt::format("frames {}, median {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms", count(), Median() * 1000,
                       P99() * 1000, Max() * 1000);
}

void FrameStats::Clear() {
    buckets_.fill(0);
    count_ = 0;
    min_ = max_ = 0;
}

}  // namespace fw
