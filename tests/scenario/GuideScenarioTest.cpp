// The first-run guide played by the bot through the harness, from a fresh save: level 1 teaches
// its five stages in order and the finish is saved; in a level without guide marks an unfinished
// guide counts its stages on, shows nothing and breaks nothing.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenario/ScenarioRun.h"

namespace {

/// The guide's messages and the moves that end its stages, in order, up to the first Skip.
std::vector<std::string> GuideSequence(const scenario::Run& run) {
    static const std::vector<std::string> kinds = {
        "MoveToDoor", "OutToDoor", "PickUpItem", "NextGuildStage", "NextStage", "FinishGuild", "OpenDoor"};
    std::vector<std::string> out;
    for (const auto& l : run.lines) {
        if (l["kind"] != "message") continue;
        const std::string type = l["type"];
        if (type == "Skip") break;
        if (std::find(kinds.begin(), kinds.end(), type) != kinds.end()) out.push_back(type);
    }
    return out;
}

}  // namespace

// Door in, door out, key, jump, exit door: each move ends its stage, the guide raises the stage
// and the level springs the next mark in; the exit door finishes the guide and saves it. The bot
// then plays level 2, where skip and restart are no longer hidden.
TEST(GuideScenarioTest, TheGuideLevelTeachesTheFiveStagesInOrder) {
    scenario::Run run;
    ASSERT_EQ(run.Go({"--autoplay", "--levels", "2"}), 0);
    const std::vector<std::string> want = {"MoveToDoor",     "NextGuildStage", "NextStage",  "OutToDoor",
                                           "NextGuildStage", "NextStage",      "PickUpItem", "NextGuildStage",
                                           "NextStage",      "NextGuildStage", "NextStage",  "OpenDoor",
                                           "FinishGuild"};
    EXPECT_EQ(GuideSequence(run), want);
    EXPECT_EQ(run.Messages("NextGuildStage").size(), 4u);
    EXPECT_EQ(run.Messages("FinishGuild").size(), 1u);
    const nlohmann::json state = run.State();
    EXPECT_EQ(state["save"]["Guild"], 1);
    EXPECT_EQ(state["save"]["CURSCENE_ID"], 3);
    EXPECT_EQ(run.LogCount("error", ""), 0);
}

// Fresh save, level 6 (a wall passage, no guide marks): the door passage still ends the guide's
// first two stages (NextGuildStage and NextStage sent), nothing is shown, nothing is reported,
// and the run goes on to its final state line.
TEST(GuideScenarioTest, AStageWithoutItsMarkStillAdvances) {
    scenario::Run run;
    ASSERT_EQ(run.Go({"--autoplay", "--levels", "1", "--pref", "SCENE_ID=6"}), 0);
    EXPECT_EQ(run.Messages("NextGuildStage").size(), 2u);
    EXPECT_EQ(run.Messages("NextStage").size(), 2u);
    EXPECT_TRUE(run.Messages("FinishGuild").empty());
    EXPECT_EQ(run.State()["kind"], "state");
    EXPECT_FALSE(run.State()["save"].contains("Guild"));
    EXPECT_EQ(run.LogCount("error", ""), 0);
}
