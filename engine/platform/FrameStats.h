#pragma once
// Frame-time statistics for --stats and the benchmarks, in a fixed amount of memory: frame
// times are counted in a histogram of logarithmic buckets (each 1% wider than the one before,
// from 1 microsecond to 1,000 seconds), so a run of any length costs the same 17 KB. Percentiles
// come from the buckets, within 0.5% of the exact value; the count, minimum and maximum are exact.

#include <array>
#include <cstdint>
#include <string>

namespace fw {

class FrameStats {
  public:
    /// Seconds on a steady clock (only differences mean anything).
    static double Now();

    /// Records one frame of `seconds` (negative values and NaN are recorded as 0).
    void Add(double seconds);
    /// Records the time since `startSeconds` (a value of Now()).
    void AddSince(double startSeconds) { Add(Now() - startSeconds); }
    /// Frames recorded.
    size_t count() const { return static_cast<size_t>(count_); }
    /// The median frame time in seconds; 0 with no frames.
    double Median() const { return Percentile(50); }
    /// The 99th percentile frame time in seconds (nearest rank); 0 with no frames.
    double P99() const { return Percentile(99); }
    /// The longest frame in seconds (exact); 0 with no frames.
    double Max() const { return count_ ? max_ : 0; }
    /// The frame time below which `percent` of the frames fall (nearest rank, percent in
    /// [0, 100], clamped), within 0.5% of the exact value and never outside the recorded
    /// minimum and maximum; 0 with no frames.
    double Percentile(double percent) const;
    /// One line: "frames 600, median 2.31 ms, p99 4.20 ms, max 6.02 ms".
    std::string Summary() const;
    /// Forgets every frame.
    void Clear();

    static constexpr double kFirstBucketSeconds = 1e-6;  // bucket 0: everything up to 1 µs
    static constexpr double kBucketRatio = 1.01;         // each bucket's upper bound over the last's
    static constexpr int kBuckets = 2085;                // up to 1e-6 * 1.01^2084 > 1,000 s

  private:
    static int BucketOf(double seconds);

    std::array<uint64_t, kBuckets> buckets_{};  // frames per bucket; the last also holds longer ones
    uint64_t count_ = 0;                        // frames recorded
    double min_ = 0;                            // shortest frame, seconds (valid when count_ > 0)
    double max_ = 0;                            // longest frame, seconds (valid when count_ > 0)
};

}  // namespace fw
