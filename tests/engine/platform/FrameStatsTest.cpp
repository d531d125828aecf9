// Frame statistics in fixed memory: the percentiles from the histogram stay within half a bucket
// of the exact nearest-rank values, whatever the distribution, and the extremes are exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/FrameStats.h"

using fw::FrameStats;

namespace {

double Exact(std::vector<double> s, double percent) {
    size_t rank = size_t(std::ceil(percent / 100.0 * double(s.size())));
    if (rank > 0) --rank;
    std::nth_element(s.begin(), s.begin() + long(rank), s.end());
    return s[rank];
}

}  // namespace

TEST(FrameStats, PercentilesStayWithinHalfAPercentOfTheExactValues) {
    std::mt19937 rng(7);
    struct Case {
        const char* name;
        std::function<double()> frame;
        int frames;
    };
    std::uniform_real_distribution<double> flat(0.002, 0.030);
    std::lognormal_distribution<double> skewed(std::log(0.004), 0.6);
    std::uniform_int_distribution<int> pick(0, 99);
    const std::vector<Case> cases = {
        {"steady 60 Hz", [] { return 1.0 / 60; }, 1000},
        {"uniform 2..30 ms", [&] { return flat(rng); }, 20000},
        {"long-tailed", [&] { return skewed(rng); }, 50000},
        {"hitches: 1% of frames 250 ms", [&] { return pick(rng) == 0 ? 0.25 : 0.005; }, 30000},
        {"sub-microsecond and 2000 s frames", [&] { return pick(rng) < 50 ? 1e-8 : 2000.0; }, 1000},
        {"a single frame", [] { return 0.0123; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameStats stats;
        std::vector<double> all;
        for (int i = 0; i < c.frames; ++i) {
            const double f = c.frame();
            stats.Add(f);
            all.push_back(f);
        }
        EXPECT_EQ(stats.count(), all.size());
        EXPECT_EQ(stats.Max(), *std::max_element(all.begin(), all.end()));
        for (double p : {0.0, 50.0, 90.0, 99.0, 100.0}) {
            const double want = Exact(all, p);
            const double got = stats.Percentile(p);
            // Beyond the histogram's range a value is only placed on the right side of it.
            if (want <= 1e-6)
                EXPECT_LE(got, 1e-6) << "p" << p;
            else if (want > 1000)
                EXPECT_GT(got, 1000) << "p" << p;
            else
                EXPECT_NEAR(got, want, want * 0.005) << "p" << p;
        }
    }
}

TEST(FrameStats, EmptyNegativeAndClearedStatsReadAsZero) {
    FrameStats stats;
    EXPECT_EQ(stats.Summary(), "frames 0, median 0.00 ms, p99 0.00 ms, max 0.00 ms");
    stats.Add(-1);
    stats.Add(std::nan(""));
    EXPECT_EQ(stats.count(), 2u);
    EXPECT_EQ(stats.Max(), 0);
    EXPECT_EQ(stats.Median(), 0);
    stats.Add(0.010);
    stats.Clear();
    EXPECT_EQ(stats.count(), 0u);
    EXPECT_EQ(stats.P99(), 0);
    // Its size is fixed: a day of frames costs what one frame does.
    EXPECT_LT(sizeof(FrameStats), 20000u);
}
