// The analytics half of the facade: custom events, app events and where they are written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/ads/SDKBundle.h"
#include "tests/game/frame/GameFixture.h"

using fw::LogCapture;
using fw::LogLevel;

namespace {

// Keeps every traced event as its whole JSON record, in the order sent, next to the captured log.
class SDKBundleTest : public GameFixture {
  protected:
    SDKBundleTest() {
        fw::Trace::SetSink([this](const std::string& kind, const nlohmann::json& f) {
            if (kind == "event") events.push_back(f);
        });
    }
    // The sink writes into a member of this fixture, so it is taken away before that member is
    // gone.
    ~SDKBundleTest() override { fw::Trace::SetSink(nullptr); }
    std::vector<nlohmann::json> events;
    LogCapture log;
};

}  // namespace

TEST_F(SDKBundleTest, AnEventIsNamedByItsValuesAndGoesToTheLogAndTheTrace) {
    SDKBundle::TrackCustomEvent("SceneLevel", {12});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SceneLevel:12"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "design");
    EXPECT_EQ(events[0]["name"], "SceneLevel:12");
    EXPECT_EQ(events[0]["event"], "SceneLevel");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // More values than the limit: the error, and the event is sent with all of them.
    SDKBundle::TrackCustomEvent("Many", {1, std::string("b"), 3, 4, 5});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "More than  4 events count, please use other methods!"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["name"], "Many:1:b:3:4:5");
    // Without values the id is the bare name, with no trailing colon.
    EXPECT_EQ(SDKBundle::EventId("FailLevel", {}), "FailLevel");
}

TEST_F(SDKBundleTest, AppEventsWaitForTheStartAndEveryEventIsAppendedToTheFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time apart. The directory is
    // removed first because events are appended, and lines left by an earlier run would be counted
    // too.
    const fs::path dir = fs::temp_directory_path() / ("fw_events_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    SDKBundle::TrackAppEvent("ad_Reward_Count_1");
    EXPECT_EQ(SDKBundle::pendingAppEvents(), std::vector<std::string>{"ad_Reward_Count_1"});
    // A held app event reaches the trace only when it is sent, not when it is queued.
    EXPECT_TRUE(events.empty());

    // The path must be set before Start, which sends the queued event and so writes the first
    // line. The test doesn't create the directory; writing the event has to do that.
    SDKBundle::settings.eventsFile = (dir / "events.jsonl").string();
    SDKBundle::Start();
    EXPECT_TRUE(SDKBundle::pendingAppEvents().empty());
    SDKBundle::TrackCustomEvent("SceneLevel", {3});

    std::ifstream in(dir / "events.jsonl");
    std::vector<nlohmann::json> lines;
    // The file is read while the bundle is still running, so each line must have been written out
    // by the time its call returned.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    // The queued event comes first, as Start empties the queue before the later call is made.
    EXPECT_EQ(lines[0]["type"], "app");
    EXPECT_EQ(lines[0]["name"], "ad_Reward_Count_1");
    EXPECT_EQ(lines[1]["type"], "design");
    EXPECT_EQ(lines[1]["name"], "SceneLevel:3");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["type"], "app");
    fs::remove_all(dir);
}

TEST_F(SDKBundleTest, AnUnknownAdModeIsReportedAndRunsAsReady) {
    SDKBundle::settings.adsMode = "sometimes";
    SDKBundle::Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SDKBundle: unknown ad mode \"sometimes\"; using ready"));
    // The fallback is written back to the settings, so later readers see the mode in use.
    EXPECT_EQ(SDKBundle::settings.adsMode, "ready");
}
