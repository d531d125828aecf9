// Every shipped level is completed by its solution, headless, through the real input path; and a
// run that cannot complete a level ends with exit code 1 and a line naming the level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppOptions.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct BotRun {
    int exitCode = -1;
    std::string out;                    // the bot's lines, as the trace's "report" events hold them
    std::vector<json> autoplay;         // the trace's "autoplay" events of levels and results (not steps)
    std::vector<int> payments;          // the coin balance changes, in order
    std::vector<std::string> messages;  // the types of the messages sent, in order
    json state;                         // the trace's final state line
};

class LevelSolutionsTest : public ::testing::Test {
  protected:
    LevelSolutionsTest() {
        dir_ = fs::temp_directory_path() / ("flatwalk-solutions-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~LevelSolutionsTest() override { fs::remove_all(dir_); }

    /// A copy of the shipped content whose solution for `level` is `text` ("" removes it).
    std::string ContentWithSolution(const std::string& level, const std::string& text) {
        const fs::path root = dir_ / "content";
        fs::copy(FLATWALK_CONTENT_DIR, root, fs::copy_options::recursive);
        const fs::path file = root / "solutions" / (level + ".json");
        if (text.empty())
            fs::remove(file);
        else
            std::ofstream(file) << text;
        return root.string();
    }

    BotRun Play(std::vector<std::string> args, const std::string& content = FLATWALK_CONTENT_DIR) {
        static int runs = 0;
        const std::string n = std::to_string(runs++);
        const fs::path trace = dir_ / ("t" + n + ".jsonl");
        std::vector<std::string> all{"flatwalk",
                                     "--headless",
                                     "--autoplay",
                                     "--content",
                                     content,
                                     "--save",
                                     (dir_ / ("s" + n + ".db")).string(),
                                     "--trace",
                                     trace.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        for (const auto& a : all) argv.push_back(a.c_str());
        ParseResult p = ParseAppOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(p.ok) << p.message;
        BotRun r;
        r.exitCode = App::Run(p.options, "flatwalk");
        std::ifstream f(trace);
        for (std::string line; std::getline(f, line);) {
            json j = json::parse(line);
            if (j["kind"] == "autoplay" && !j.contains("step")) r.autoplay.push_back(j);
            if (j["kind"] == "report") r.out += j["text"].get<std::string>() + "\n";
            if (j["kind"] == "state") r.state = j;
            if (j["kind"] == "message") r.messages.push_back(j["type"].get<std::string>());
            if (j["kind"] == "message" && j["type"] == "GoldChange")
                r.payments.push_back(j["args"][0].get<int>());
        }
        return r;
    }

    /// The shipped level files, by number.
    static std::vector<int> ShippedLevels() {
        std::vector<int> levels;
        const std::regex name("Scene_(\\d\\d)\\.json");
        for (const auto& e : fs::directory_iterator(fs::path(FLATWALK_CONTENT_DIR) / "Prefab" / "Scene")) {
            std::smatch m;
            const std::string f = e.path().filename().string();
            if (std::regex_match(f, m, name)) levels.push_back(std::stoi(m[1]));
        }
        std::sort(levels.begin(), levels.end());
        return levels;
    }

    fs::path dir_;
};

std::string LevelName(int file) {
    return std::string("Scene_") + (file < 10 ? "0" : "") + std::to_string(file);
}

}  // namespace

TEST_F(LevelSolutionsTest, EveryShippedLevelIsCompletedByItsSolution) {
    const std::vector<int> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    for (int file : levels) {
        SCOPED_TRACE(LevelName(file));
        std::vector<std::string> args{"--levels", "1",
                                      "--pref",   "SCENE_ID=" + std::to_string(file),
                                      "--pref",   "CURSCENE_ID=" + std::to_string(file)};
        // Past the first level a player has finished the guide.
        if (file > 1) args.insert(args.end(), {"--pref", "Guild=1"});
        BotRun r = Play(args);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        ASSERT_EQ(r.autoplay.size(), 2u) << r.out;
        ASSERT_TRUE(r.autoplay[0].contains("seconds")) << r.out;
        EXPECT_EQ(r.autoplay[0]["level"], file);
        EXPECT_EQ(r.autoplay[0]["file"], LevelName(file));
        EXPECT_LT(r.autoplay[0]["seconds"].get<double>(), 180);
        EXPECT_EQ(r.autoplay[1]["result"], "done");
        EXPECT_EQ(r.state["save"]["CURSCENE_ID"], file + 1);
        EXPECT_NE(r.out.find("autoplay: level " + std::to_string(file) + " (" + LevelName(file) +
                             ") completed in "),
                  std::string::npos)
            << r.out;
    }
}

TEST_F(LevelSolutionsTest, FiveLevelsFromAFreshSaveCollectEveryReward) {
    BotRun r = Play({"--levels", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(r.autoplay.size(), 6u) << r.out;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.autoplay[i]["level"], i + 1);
        EXPECT_EQ(r.autoplay[i]["file"], LevelName(i + 1));
    }
    const json& save = r.state["save"];
    EXPECT_EQ(save["CURSCENE_ID"], 6);
    EXPECT_EQ(save["SCENE_ID"], 6);
    // Five plain rewards of 70 to 100 coins and the coins collected on the way (10 to 19 each),
    // nothing else; the skin offer after the third level end was declined, so skin 2 is complete
    // (highest level 3) and two more ends moved its successor on.
    int paid = 0, rewards = 0, coins = 0;
    for (int p : r.payments) {
        if (p >= 70) {
            EXPECT_LE(p, 100);
            ++rewards;
        } else {
            EXPECT_GE(p, 10);
            EXPECT_LT(p, 20);
            ++coins;
        }
        paid += p;
    }
    EXPECT_EQ(rewards, 5);
    EXPECT_GT(coins, 0);
    EXPECT_EQ(save["Gold"], paid);
    EXPECT_EQ(save["CUR_MAX_LEVELSKIN"], 3);
    EXPECT_EQ(save["PROGRESS"], 2);
    EXPECT_NE(r.out.find("autoplay: 5 levels completed in "), std::string::npos) << r.out;
}

// The whole curriculum in one session, as a long-time player meets it: what one level leaves
// behind (a double speed from a gift still running, coins, skins, the finished guide) must not
// break the next level's route. After file 25 play goes on with file 4.
TEST_F(LevelSolutionsTest, TwentyEightLevelsFromAFreshSaveInOneSession) {
    BotRun r = Play({"--levels", "28"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(r.autoplay.size(), 29u) << r.out;
    for (int level = 1; level <= 28; ++level) {
        const int file = level <= 25 ? level : level - 22;
        EXPECT_EQ(r.autoplay[level - 1]["level"], level);
        EXPECT_EQ(r.autoplay[level - 1]["file"], LevelName(file));
    }
    EXPECT_EQ(r.autoplay[28]["result"], "done");
    EXPECT_EQ(r.state["save"]["CURSCENE_ID"], 29);
    EXPECT_EQ(r.state["save"]["Guild"], 1);
}

TEST_F(LevelSolutionsTest, AfterTheLastFilePlayGoesOnWithTheFourth) {
    BotRun r =
        Play({"--levels", "2", "--pref", "SCENE_ID=25", "--pref", "CURSCENE_ID=25", "--pref", "Guild=1"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(r.autoplay.size(), 3u) << r.out;
    EXPECT_EQ(r.autoplay[0]["file"], "Scene_25");
    EXPECT_EQ(r.autoplay[1]["level"], 26);
    EXPECT_EQ(r.autoplay[1]["file"], "Scene_04");
    EXPECT_EQ(r.state["save"]["SCENE_ID"], 5);
    EXPECT_EQ(r.state["save"]["CURSCENE_ID"], 27);
}

// A solution's taps go through the HUD like a player's: the restart confirmation tapped in the frame
// after the tap that opened it, while it still grows in, restarts the level; the route then
// completes it.
TEST_F(LevelSolutionsTest, ARestartIsConfirmedByTheTapRightAfterTheOneThatAskedForIt) {
    std::ifstream shipped(fs::path(FLATWALK_CONTENT_DIR) / "solutions" / "Scene_02.json");
    json solution = json::parse(shipped);
    solution["steps"].insert(solution["steps"].begin(),
                             {{{"tap", "MainWindow/Root/btnRestart"}, {"timeout", 2}},
                              {{"tap", "TipWindow/Root/bg/btnRestart"}, {"timeout", 2}}});
    const std::string content = ContentWithSolution("Scene_02", solution.dump(1));
    BotRun r = Play({"--levels", "1", "--pref", "SCENE_ID=2", "--pref", "CURSCENE_ID=2", "--pref", "Guild=1"},
                    content);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(std::count(r.messages.begin(), r.messages.end(), "Restart"), 1) << r.out;
}

// A surface lying at the bottom of a trench that splits the level, the key above it: the
// character sinks through the near hatch, the figure lying on the surface is steered across,
// takes the key by touch and leaves by the far hatch. Once along world x (the level turned 90
// degrees) and once along world z (not turned).
TEST_F(LevelSolutionsTest, ALyingPlaneIsCrossedFromHatchToHatchWithTheKey) {
    const fs::path fixtures = fs::path(FLATWALK_SOURCE_DIR) / "tests" / "content" / "fixtures";
    std::ifstream levelFile(fixtures / "LyingPlaneLevel.json"),
        solutionFile(fixtures / "LyingPlaneSolution.json");
    const json level = json::parse(levelFile);
    const std::string solution((std::istreambuf_iterator<char>(solutionFile)),
                               std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        float levelYaw;
        json figureEuler;
    };
    const Case cases[] = {{"along x", 90, {0, 0, 90}}, {"along z", 0, {0, 180, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json turned = level;
        turned["rotation"] = {0, c.levelYaw, 0};
        for (json& plane : turned["children"][0]["children"])
            if (plane.value("tag", "") == "Scene2D")
                for (json& child : plane["children"])
                    if (child.value("name", "") == "Player2D") child["rotation"] = c.figureEuler;
        const std::string content = ContentWithSolution("Scene_02", solution);
        std::ofstream(fs::path(content) / "Prefab" / "Scene" / "Scene_02.json") << turned.dump(1);
        BotRun r =
            Play({"--levels", "1", "--pref", "SCENE_ID=2", "--pref", "CURSCENE_ID=2", "--pref", "Guild=1"},
                 content);
        fs::remove_all(dir_ / "content");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // The key is taken inside the plane: after the hand-over, before coming out.
        const auto in = std::find(r.messages.begin(), r.messages.end(), "ChangeTo2D");
        const auto key = std::find(in, r.messages.end(), "GetKey");
        const auto out = std::find(in, r.messages.end(), "ChangeTo3D");
        EXPECT_NE(in, r.messages.end());
        EXPECT_LT(key, out);
        EXPECT_NE(out, r.messages.end());
    }
}

// Inside a plane the flat figure carries for the character: `until "empty"` holds while neither
// carries anything (here during the sink through the hatch) and waits, to its timeout, once the
// figure has taken the key.
TEST_F(LevelSolutionsTest, UntilEmptyInsideAPlaneCountsWhatTheFigureCarries) {
    const fs::path fixtures = fs::path(FLATWALK_SOURCE_DIR) / "tests" / "content" / "fixtures";
    std::ifstream levelFile(fixtures / "LyingPlaneLevel.json");
    json level = json::parse(levelFile);
    level["rotation"] = {0, 90, 0};
    const json solution = json::parse(R"({"steps": [
        {"walk": "Trench/Hatch1", "within": 0.4},
        {"until": "empty", "timeout": 2},
        {"wall": "Key", "timeout": 10},
        {"until": "key", "timeout": 3},
        {"until": "empty", "timeout": 2},
        {"wall": "Trench/Hatch2", "timeout": 15},
        {"walk": [0, 18.5]},
        {"walk": [0, 20.3], "within": 0.2}]})");
    const std::string content = ContentWithSolution("Scene_02", solution.dump(1));
    std::ofstream(fs::path(content) / "Prefab" / "Scene" / "Scene_02.json") << level.dump(1);
    BotRun r = Play({"--levels", "1", "--pref", "SCENE_ID=2", "--pref", "CURSCENE_ID=2", "--pref", "Guild=1"},
                    content);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("step 5 (until empty-handed): not done within 2 s"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.messages.begin(), r.messages.end(), "GetKey"), 1) << r.out;
}

TEST_F(LevelSolutionsTest, ALevelNotCompletedEndsTheRunWithExitCodeOneNamingIt) {
    struct Case {
        const char* what;
        const char* solution;  // for Scene_01; "" for none
        std::vector<std::string> args;
        const char* line;  // expected in the bot's output
    };
    const Case cases[] = {
        {"invalid file",
         R"({"steps": [{"walk": [0, 1]}, {"wait": "long"}]})",
         {"--levels", "1"},
         "autoplay: level 1 (Scene_01) not completed: solutions/Scene_01.json: step 2: \"wait\" expects "
         "seconds"},
        {"missing file",
         "",
         {"--levels", "1"},
         "autoplay: level 1 (Scene_01) not completed: solutions/Scene_01.json: no such solution file"},
        {"walk into the rail",
         R"({"steps": [{"walk": [-8, 0]}]})",
         {},
         "autoplay: level 1 (Scene_01) not completed: step 1 (walk to [-8, 0]): stuck at [-2."},
        {"step timeout",
         R"({"steps": [{"until": "crate", "timeout": 2}]})",
         {},
         "autoplay: level 1 (Scene_01) not completed: step 1 (until carrying a crate): not done within 2 s"},
        {"level limit",
         R"({"steps": [{"wait": 100}, {"wait": 100}]})",
         {},
         "autoplay: level 1 (Scene_01) not completed: not completed within 180 s of game time (step 2 (wait "
         "100 s)"},
        {"run cut short",
         R"({"steps": [{"wait": 100}]})",
         {"--seconds", "3"},
         "autoplay: level 1 (Scene_01) not completed: the run ended before the level did"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotRun r = Play(c.args, ContentWithSolution("Scene_01", c.solution));
        fs::remove_all(dir_ / "content");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
        ASSERT_FALSE(r.autoplay.empty());
        EXPECT_EQ(r.autoplay.back()["result"], "failed");
        EXPECT_EQ(r.autoplay.back()["completed"], 0);
    }
}
