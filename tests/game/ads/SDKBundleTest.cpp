#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/ads/SDKBundle.h"

using fw::LogCapture;
using fw::LogLevel;

namespace {

struct TraceSink {
    TraceSink() {
        fw::Trace::SetSink([this](const std::string& kind, const nlohmann::json& f) {
            if (kind == "event") events.push_back(f);
        });
    }
    ~TraceSink() { fw::Trace::SetSink(nullptr); }
    std::vector<nlohmann::json> events;
};

}  // namespace

TEST(SDKBundleTest, AnEventIsNamedByItsValuesAndGoesToTheLogAndTheTrace) {
    TraceSink trace;
    LogCapture log;
    SDKBundle::TrackCustomEvent("SceneLevel", {12});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SceneLevel:12"));
    ASSERT_EQ(trace.events.size(), 1u);
    EXPECT_EQ(trace.events[0]["name"], "SceneLevel:12");
    EXPECT_EQ(trace.events[0]["event"], "SceneLevel");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // More values than the limit: the error, and the event is sent with all of them.
    SDKBundle::TrackCustomEvent("Many", {1, std::string("b"), 3, 4, 5});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "More than  4 events count, please use other methods!"));
    ASSERT_EQ(trace.events.size(), 2u);
    EXPECT_EQ(trace.events[1]["name"], "Many:1:b:3:4:5");
    EXPECT_EQ(SDKBundle::EventId("FailLevel", {}), "FailLevel");
}
