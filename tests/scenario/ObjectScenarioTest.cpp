// Whole-game runs through the harness for the level objects and their windows: deaths by an
// animal and by water ending in the level failed window and a restart, and the HUD's restart and
// skip confirmations under each ad behaviour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppOptions.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

class ObjectScenarioTest : public ::testing::Test {
  protected:
    ObjectScenarioTest() {
        dir = fs::temp_directory_path() / ("flatwalk-objects-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ObjectScenarioTest() override { fs::remove_all(dir); }

    /// Runs `seconds` headless on level file `file` (guide finished) with the input `timeline`
    /// and `extra` options; the trace's lines.
    std::vector<json> Run(int file, double seconds, const std::string& timeline,
                          std::vector<std::string> extra = {}) {
        {
            std::ofstream t(dir / "input.txt");
            t << timeline;
        }
        std::vector<std::string> args{"--headless",
                                      "--seconds",
                                      std::to_string(seconds),
                                      "--content",
                                      FLATWALK_CONTENT_DIR,
                                      "--save",
                                      (dir / "save.db").string(),
                                      "--pref",
                                      "SCENE_ID=" + std::to_string(file),
                                      "--pref",
                                      "CURSCENE_ID=" + std::to_string(file),
                                      "--pref",
                                      "Guild=1",
                                      "--input",
                                      (dir / "input.txt").string(),
                                      "--trace",
                                      (dir / "t.jsonl").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv{"flatwalk"};
        for (auto& a : args) argv.push_back(a.c_str());
        ParseResult r = ParseAppOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(App::Run(r.options, "flatwalk"), 0);
        std::vector<json> lines;
        std::ifstream f(dir / "t.jsonl");
        for (std::string line; std::getline(f, line);) lines.push_back(json::parse(line));
        return lines;
    }
    /// The messages of `type`, in order.
    static std::vector<json> Messages(const std::vector<json>& trace, const std::string& type) {
        std::vector<json> out;
        for (const json& l : trace)
            if (l["kind"] == "message" && l["type"] == type) out.push_back(l);
        return out;
    }
    /// The window events of `name` ("open" / "close"), in order.
    static std::vector<json> Windows(const std::vector<json>& trace, const std::string& name) {
        std::vector<json> out;
        for (const json& l : trace)
            if (l["kind"] == "window" && l["name"] == name) out.push_back(l);
        return out;
    }
    static int Opens(const std::vector<json>& trace, const std::string& name) {
        int n = 0;
        for (const json& w : Windows(trace, name)) n += w["action"] == "open";
        return n;
    }
    /// The character stands at the start again with control, after a restart.
    static void ExpectBackAtTheStart(const json& state) {
        const json& p = state["player"];
        ASSERT_TRUE(p.is_object());
        EXPECT_TRUE(p["handleEnable"].get<bool>());
        EXPECT_LT(std::hypot(p["position"][0].get<double>(), p["position"][2].get<double>()), 0.1);
        EXPECT_NEAR(p["position"][1].get<double>(), 0, 0.05);
    }

    fs::path dir;
};

constexpr const char* kFailRestart = "ModalPanel/Win_EndFailWindow/Root/Reward/btnAD";

// The two deaths, each from straight-on walks of its level: on level 14 a little left of straight
// on runs into the first bull, which attacks; on level 15 straight on leads into the first pool,
// which drowns the character once (one sink however often the water reports it). Either way the
// level failed window opens 2 s after the first report, once, and its button restarts the level
// with the character back at the start.
TEST_F(ObjectScenarioTest, ADeathByAnAnimalOrWaterEndsInTheFailWindowAndARestart) {
    struct Case {
        int level;
        const char* message;
        const char* stick;  // where the finger drags to from (375, 300)
        const char* reporter;
    };
    for (const Case& c :
         {Case{14, "AcrossAnimal", "333 500", "Animal1"}, Case{15, "DrownWater", "375 500", ""}}) {
        SCOPED_TRACE(c.message);
        const auto trace = Run(c.level, 7,
                               std::string("0.5 down 375 300\n0.6 move ") + c.stick + "\n4.0 up " + c.stick +
                                   "\n5.5 tap " + kFailRestart + "\n");
        const auto deaths = Messages(trace, c.message);
        ASSERT_FALSE(deaths.empty());
        if (*c.reporter) {
            EXPECT_EQ(deaths[0]["args"][0], c.reporter);
        }
        const auto fail = Windows(trace, "EndFailWindow");
        ASSERT_FALSE(fail.empty());
        EXPECT_EQ(fail[0]["action"], "open");
        EXPECT_NEAR(fail[0]["t"].get<double>() - deaths[0]["t"].get<double>(), 2.0, 0.02);
        EXPECT_EQ(Opens(trace, "EndFailWindow"), 1);
        ASSERT_EQ(Messages(trace, "Restart").size(), 1u);
        ExpectBackAtTheStart(trace.back());
    }
}

// A caught character stays where the animal caught it until the failed window: the animal's turn
// to face it must not shove it across the floor while it dies (its body slides without friction).
TEST_F(ObjectScenarioTest, ACharacterCaughtByAnAnimalStaysWhereItWasCaught) {
    const std::string walk = "0.5 down 375 300\n0.6 move 333 500\n";
    const auto caught = Run(14, 2.0, walk);
    ASSERT_FALSE(Messages(caught, "AcrossAnimal").empty());
    const auto dying = Run(14, 3.8, walk);  // the failed window opens 2 s after the touch
    ASSERT_TRUE(Windows(dying, "EndFailWindow").empty());
    const json& a = caught.back()["player"]["position"];
    const json& b = dying.back()["player"]["position"];
    EXPECT_LT(std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>()),
              0.02);
}

constexpr const char* kHudRestart = "NormalPanel/Win_MainWindow/Root/btnRestart";
constexpr const char* kHudSkip = "NormalPanel/Win_MainWindow/Root/btnNext";
constexpr const char* kTipRestart = "ModalPanel/Win_TipWindow/Root/bg/btnRestart";
constexpr const char* kTipSkip = "ModalPanel/Win_TipWindow/Root/bg/btnADSkip";

// The HUD's restart asks first; confirming closes the confirmation and then restarts. Its skip
// asks for a video: with none the "AD not ready" tip shows and the confirmation stays; with an
// instant video the level is skipped at once; with a real one the skip comes after the 5 s
// video, during which game time stands still (the trace's game time against its frames).
TEST_F(ObjectScenarioTest, TheHudsRestartAndSkipConfirmUnderEveryAdBehaviour) {
    const std::string timeline = std::string("1.0 tap ") + kHudRestart + "\n1.5 tap " + kTipRestart +
                                 "\n2.5 tap " + kHudSkip + "\n3.0 tap " + kTipSkip + "\n";
    for (const char* ads : {"never", "instant", "ready"}) {
        SCOPED_TRACE(ads);
        const auto trace = Run(2, 10, timeline, {"--ads", ads});
        const auto restart = Messages(trace, "Restart");
        ASSERT_EQ(restart.size(), 1u);
        const auto tip = Windows(trace, "TipWindow");
        ASSERT_GE(tip.size(), 3u);
        EXPECT_EQ(tip[0]["action"], "open");
        EXPECT_EQ(tip[1]["action"], "close");
        EXPECT_LE(tip[1]["frame"].get<int>(), restart[0]["frame"].get<int>());
        EXPECT_EQ(tip[2]["action"], "open");
        const auto skip = Messages(trace, "Skip");
        const json& state = trace.back();
        if (std::string(ads) == "never") {
            EXPECT_TRUE(skip.empty());
            EXPECT_EQ(Opens(trace, "VellMsgTipWindow"), 1);
            EXPECT_EQ(tip.size(), 3u) << "the confirmation stays open";
            EXPECT_EQ(state["save"]["CURSCENE_ID"], 2);
            continue;
        }
        ASSERT_EQ(skip.size(), 1u);
        EXPECT_EQ(Opens(trace, "VellMsgTipWindow"), 0);
        EXPECT_EQ(state["save"]["CURSCENE_ID"], 3);
        const double t = skip[0]["t"].get<double>();
        const double real = skip[0]["frame"].get<int>() / 60.0;
        // The tap lands at 3.0 s; the reward follows 0.1 s of game time after the video.
        EXPECT_NEAR(t, 3.13, 0.05);
        EXPECT_NEAR(real - t, std::string(ads) == "ready" ? 5.0 : 0.0, 0.05);
    }
}

}  // namespace
