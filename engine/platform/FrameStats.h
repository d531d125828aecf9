#pragma once
// Frame-time statistics for --stats and the benchmarks: every frame's duration is kept (a run of
// an hour at 60 frames per second is 216,000 doubles), and the summary sorts a copy.

#include <string>
#include <vector>

namespace fw {

class FrameStats {
  public:
    /// Seconds on a steady clock (only differences mean anything).
    static double Now();

    /// Records one frame of `seconds` (negative values are recorded as 0).
    void Add(double seconds);
    /// Records the time since `startSeconds` (a value of Now()).
    void AddSince(double startSeconds) { Add(Now() - startSeconds); }
    /// Frames recorded.
    size_t count() const { return samples_.size(); }
    /// The median frame time in seconds; 0 with no frames.
    double Median() const { return Percentile(50); }
    /// The 99th percentile frame time in seconds (nearest rank); 0 with no frames.
    double P99() const { return Percentile(99); }
    /// The longest frame in seconds; 0 with no frames.
    double Max() const;
    /// The frame time below which `percent` of the frames fall (nearest rank, percent in
    /// [0, 100], clamped); 0 with no frames.
    double Percentile(double percent) const;
    /// One line: "frames 600, median 2.31 ms, p99 4.20 ms, max 6.02 ms".
    std::string Summary() const;
    void Clear() { samples_.clear(); }

  private:
    std::vector<double> samples_;  // seconds, in recording order
};

}  // namespace fw
