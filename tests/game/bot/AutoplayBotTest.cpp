// The bot in a whole game: a death mid-level brings up the level failed window; the bot restarts
// the level and plays its solution again from the first step, on the same clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/boot/GameBoot.h"
#include "game/bot/AutoplayBot.h"
#include "game/frame/Send.h"

namespace {

class AutoplayBotTest : public ::testing::Test {
  protected:
    AutoplayBotTest() : engine(FLATWALK_CONTENT_DIR) {
        engine.SetPrefs(fw::SqlitePrefs::InMemory());
        GameBoot::Options o;
        o.autoplay = true;
        o.levels = 1;
        o.report = [this](const std::string& line) { lines.push_back(line); };
        GameBoot::Start(engine, o);
    }
    ~AutoplayBotTest() override { GameBoot::Stop(engine); }

    /// Runs frames of 1/60 s until `seconds` of game time have passed or the bot has ended.
    void RunFor(double seconds) {
        const double end = engine.time().time() + seconds;
        while (engine.time().time() < end && !GameBoot::AutoplayExitCode()) engine.Frame(1 / 60.f);
    }

    fw::Engine engine;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(AutoplayBotTest, ADeathRestartsTheLevelAndTheSolutionStartsOver) {
    RunFor(3);
    ASSERT_FALSE(GameBoot::AutoplayExitCode());
    Send::SendMsg(SendType::DrownWater);  // what water reports when the character falls in
    RunFor(AutoplayBot::kLevelLimit);
    ASSERT_EQ(GameBoot::AutoplayExitCode(), 0) << (lines.empty() ? "" : lines.back());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("autoplay: level 1 (Scene_01) completed in ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" s (2 attempts)"), std::string::npos) << lines[0];
    EXPECT_EQ(AutoplayBot::Instance()->completed(), 1);
}

// A saved file number beyond the last file: the level manager builds the wrap's file, and the
// bot plays that file's solution (not a solution for the file number in the save).
TEST(AutoplayBotWrap, TheBotPlaysTheFileTheLevelManagerBuilt) {
    fw::Engine engine(FLATWALK_CONTENT_DIR);
    auto prefs = fw::SqlitePrefs::InMemory();
    prefs->SetInt("SCENE_ID", 26);
    prefs->SetInt("CURSCENE_ID", 26);
    engine.SetPrefs(std::move(prefs));
    std::vector<std::string> lines;
    GameBoot::Options o;
    o.autoplay = true;
    o.levels = 1;
    o.report = [&](const std::string& line) { lines.push_back(line); };
    GameBoot::Start(engine, o);
    while (engine.time().time() < AutoplayBot::kLevelLimit && !GameBoot::AutoplayExitCode())
        engine.Frame(1 / 60.f);
    EXPECT_EQ(GameBoot::AutoplayExitCode(), 0) << (lines.empty() ? "" : lines.back());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("autoplay: level 26 (Scene_04) completed in ", 0), 0u) << lines[0];
    GameBoot::Stop(engine);
}
