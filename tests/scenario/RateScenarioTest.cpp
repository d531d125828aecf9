// The rating prompt in a real run: the bot plays from level number 3 on; reaching level number 4
// opens the prompt once, inside the Skip that advances the level, over the HUD, which stays open.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenario/ScenarioRun.h"

TEST(RateScenarioTest, ThePromptOpensOnceOnReachingLevelFour) {
    scenario::Run run;
    ASSERT_EQ(run.Go({"--autoplay", "--levels", "3", "--pref", "SCENE_ID=3", "--pref", "CURSCENE_ID=3",
                      "--pref", "Guild=1"}),
              0);
    const auto rates = run.Messages("ShowRate");
    ASSERT_EQ(rates.size(), 1u);
    // In the Skip from level 3 to 4: the same frame, after the Skip.
    const auto skips = run.Messages("Skip");
    ASSERT_GE(skips.size(), 1u);
    EXPECT_EQ(rates[0]["frame"], skips[0]["frame"]);
    const auto windows = run.Windows();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "open RateWindow"), 1);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "close RateWindow"), 1);  // the bot said no
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "close MainWindow"), 0);
    int rateFrame = -1;
    for (const auto& l : run.lines)
        if (l["kind"] == "window" && l["name"] == "RateWindow" && l["action"] == "open")
            rateFrame = l["frame"];
    EXPECT_EQ(rateFrame, rates[0]["frame"].get<int>());
    EXPECT_EQ(run.LogCount("info", "Show Rate"), 0);
    const nlohmann::json state = run.State();
    EXPECT_EQ(state["save"]["CURSCENE_ID"], 6);
    for (const auto& [key, value] : state["save"].items())
        EXPECT_EQ(key.find("Rate"), std::string::npos) << "nothing about the answer is saved: " << key;
}
