// Door passages through the harness: the bot plays the shipped wall levels from a fresh save
// through the stick alone, and the trace shows the passage's messages, their order and timing,
// and what the character carries out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppOptions.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Trace {
    std::vector<json> lines;
    /// Game times of every message of `type`, in order.
    std::vector<double> Times(const std::string& type) const {
        std::vector<double> t;
        for (const json& l : lines)
            if (l.value("kind", "") == "message" && l.value("type", "") == type)
                t.push_back(l["t"].get<double>());
        return t;
    }
    /// The arguments of the first message of `type`; null when there is none.
    json Args(const std::string& type) const {
        for (const json& l : lines)
            if (l.value("kind", "") == "message" && l.value("type", "") == type) return l["args"];
        return nullptr;
    }
    /// The passage's messages in order.
    std::vector<std::string> Passage() const {
        std::vector<std::string> out;
        for (const json& l : lines) {
            if (l.value("kind", "") != "message") continue;
            const std::string type = l.value("type", "");
            if (type == "MoveToDoor" || type == "ChangeTo2D" || type == "OutToDoor" || type == "ChangeTo3D")
                out.push_back(type);
        }
        return out;
    }
    const json& State() const { return lines.back(); }
};

/// Plays level file `level` headless with the bot for `seconds` of game time from a fresh save.
Trace Play(int level, double seconds) {
    const fs::path dir = fs::temp_directory_path() /
                         ("flatwalk-wall-" + std::to_string(::getpid()) + "-" + std::to_string(level) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string n = std::to_string(level);
    std::vector<std::string> args{"--headless", "--autoplay",
                                  "--seconds",  std::to_string(seconds),
                                  "--content",  FLATWALK_CONTENT_DIR,
                                  "--save",     (dir / "save.db").string(),
                                  "--trace",    (dir / "t.jsonl").string(),
                                  "--pref",     "SCENE_ID=" + n,
                                  "--pref",     "CURSCENE_ID=" + n,
                                  "--pref",     "Guild=1"};
    std::vector<const char*> argv{"flatwalk"};
    for (auto& a : args) argv.push_back(a.c_str());
    ParseResult r = ParseAppOptions(static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(r.ok) << r.message;
    Trace run;
    if (!r.ok) return run;
    // The run ends before the level does, which the bot reports with exit code 1.
    EXPECT_LE(App::Run(r.options, "flatwalk"), 1);
    std::ifstream f(dir / "t.jsonl");
    for (std::string line; std::getline(f, line);) run.lines.push_back(json::parse(line));
    fs::remove_all(dir);
    return run;
}

void ExpectAfter(double later, double earlier, double seconds, const char* what) {
    EXPECT_NEAR(later - earlier, seconds, kFrame * 1.5) << what;
}

}  // namespace

// Level 6: in at the wall's first door carrying the key, along the wall, out of its second door.
TEST(WallPassageTest, InThroughAWallDoorAndOutOfTheOtherCarryingTheKey) {
    // Run once to find when the character is out, then again to stop right there.
    const Trace first = Play(6, 12);
    ASSERT_EQ(first.Times("ChangeTo3D").size(), 1u);
    const Trace run = Play(6, first.Times("ChangeTo3D")[0] + kFrame / 2);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.Passage(),
              (std::vector<std::string>{"MoveToDoor", "ChangeTo2D", "OutToDoor", "ChangeTo3D"}));
    EXPECT_EQ(run.Args("MoveToDoor"), json::array({"Door1"}));
    EXPECT_EQ(run.Args("ChangeTo2D"), json::array({"Wall/Player2D"}));
    EXPECT_EQ(run.Args("OutToDoor"), json::array({"Wall/Player2D", "Door2"}));
    const auto in = run.Times("MoveToDoor"), to2D = run.Times("ChangeTo2D"), drag = run.Times("CloseDrag"),
               out = run.Times("OutToDoor"), to3D = run.Times("ChangeTo3D");
    ASSERT_EQ(in.size(), 1u);
    ASSERT_EQ(to2D.size(), 1u);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(to3D.size(), 1u);
    ExpectAfter(to2D[0], in[0], 0.8, "the walk into the wall");
    ASSERT_EQ(drag.size(), 1u);
    ExpectAfter(drag[0], to2D[0], 0.4, "the figure's entry walk");
    ExpectAfter(to3D[0], out[0], 1.2, "the walk out of the other door");
    // Out in front of the second door (level (-2, 12): world (12, 0, 2)), in control, with the key.
    const json& p = run.State()["player"];
    EXPECT_NEAR(p["position"][0].get<double>(), 12.0, 0.3);
    EXPECT_NEAR(p["position"][2].get<double>(), 2.0, 0.3);
    EXPECT_TRUE(p["handleEnable"].get<bool>());
    EXPECT_TRUE(p["canMoveDoor"].get<bool>());
    EXPECT_EQ(p["state"], 1);
    EXPECT_TRUE(p["hasItem"].get<bool>());
    EXPECT_TRUE(run.State()["camera"]["isPlayer3D"].get<bool>());
}

// Level 7: the figure takes the key hanging on the wall (1 s), and the character comes out with it.
TEST(WallPassageTest, TheFigureTakesTheKeyAndTheCharacterCarriesItOut) {
    const Trace run = Play(7, 11);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.Times("GetKey").size(), 1u);
    EXPECT_TRUE(run.Times("GetCrate").empty());
    ASSERT_EQ(run.Times("ChangeTo3D").size(), 1u);
    EXPECT_LT(run.Times("ChangeTo2D")[0], run.Times("GetKey")[0]);
    EXPECT_LT(run.Times("GetKey")[0], run.Times("OutToDoor")[0]);
    EXPECT_EQ(run.State()["player"]["state"], 1);
}

// Level 8: over the hatch, sinking into the cliff's plane, out of its door on the floor below.
TEST(WallPassageTest, AHatchSinksTheCharacterIntoThePlaneBelow) {
    const Trace first = Play(8, 12);
    ASSERT_EQ(first.Times("ChangeTo3D").size(), 1u);
    const Trace run = Play(8, first.Times("ChangeTo3D")[0] + kFrame / 2);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.Passage(),
              (std::vector<std::string>{"MoveToDoor", "ChangeTo2D", "OutToDoor", "ChangeTo3D"}));
    // The walk to the hatch's centre takes distance / 4 and the sinking 0.5 s: at least 0.5 s.
    const double entry = run.Times("ChangeTo2D")[0] - run.Times("MoveToDoor")[0];
    EXPECT_GE(entry, 0.5 - kFrame);
    EXPECT_LE(entry, 0.5 + 1.3 / 4 + 2 * kFrame);
    // Out on the lower floor (y = -4) with the key.
    const json& p = run.State()["player"];
    EXPECT_NEAR(p["position"][1].get<double>(), -4.0, 0.1);
    EXPECT_EQ(p["state"], 1);
}
