// Whole-game runs through the harness for floor buttons and elevators: the button's cut-scene
// and its times on the shipped levels, the colour matching kept inside one wall plane, an
// elevator ride from door to door, and a ride cut short by a restart or a skip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/scenario/ScenarioRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kHudRestart = "NormalPanel/Win_MainWindow/Root/btnRestart";
constexpr const char* kHudSkip = "NormalPanel/Win_MainWindow/Root/btnNext";
constexpr const char* kTipRestart = "ModalPanel/Win_TipWindow/Root/bg/btnRestart";
constexpr const char* kTipSkip = "ModalPanel/Win_TipWindow/Root/bg/btnADSkip";

std::vector<std::string> Level(int file, double seconds, std::vector<std::string> extra = {}) {
    const std::string n = std::to_string(file);
    std::vector<std::string> args{"--autoplay",       "--seconds",     std::to_string(seconds),
                                  "--pref",           "SCENE_ID=" + n, "--pref",
                                  "CURSCENE_ID=" + n, "--pref",        "Guild=1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

/// The game time of the first info line containing `fragment`; -1 when there is none.
double LogTime(const scenario::Run& run, const std::string& fragment) {
    for (const json& l : run.lines)
        if (l["kind"] == "log" && l["text"].get<std::string>().find(fragment) != std::string::npos)
            return l["t"].get<double>();
    return -1;
}

// The bot carries the crate onto the red button: the camera pans to what the button drives (the
// laser door when there is one, else the fence), the door opens or the fence drops 0.5 s later,
// the camera comes back 0.8 s after that, control returns only then, and the way behind opens.
TEST(ButtonElevatorScenarioTest, AButtonOpensItsLaserDoorOrDropsItsFenceOnItsTimeline) {
    struct Case {
        int file;
        const char* change;     // the info line of the change at +0.5 s
        json target;            // the camera's target (world), the driven object's position
        const char* doorAfter;  // the door the character walks into once the way is open
    };
    // Levels are turned 90° about y: level (x, z) is world (z, -x).
    const Case cases[] = {
        {11, "ButtonR opens DoorLockR", json::array({3.0, 0.0, 3.0}), "DoorLockR"},
        {12, "ButtonR switches off FenceR", json::array({12.0, 0.0, -2.4}), "Door1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        scenario::Run run(std::to_string(c.file));
        run.Go(Level(c.file, 12));
        const auto pan = run.Messages("MoveToOffice");
        ASSERT_EQ(pan.size(), 1u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(pan[0]["args"][0][i].get<double>(), c.target[i].get<double>(), 0.01);
        const double t0 = pan[0]["t"].get<double>();
        EXPECT_NEAR(LogTime(run, c.change), t0 + 0.5, 2 * kFrame);
        const auto recover = run.Messages("RecoverView");
        ASSERT_EQ(recover.size(), 1u);
        EXPECT_NEAR(recover[0]["t"].get<double>(), t0 + 1.3, 2 * kFrame);
        const auto action = run.Messages("RecoverAction");
        ASSERT_FALSE(action.empty());
        EXPECT_GT(action[0]["t"].get<double>(), recover[0]["t"].get<double>());
        const auto doors = run.Messages("MoveToDoor");
        ASSERT_FALSE(doors.empty());
        EXPECT_EQ(doors[0]["args"][0], c.doorAfter);
        EXPECT_GT(doors[0]["t"].get<double>(), t0 + 1.3);
    }
}

// Level 11 with a second wall plane holding a red laser door and a red fence: the red button of
// the first plane opens its own plane's laser door only, and pans to it.
TEST(ButtonElevatorScenarioTest, AButtonMatchesTheColoursOfItsOwnPlaneOnly) {
    const fs::path root = fs::temp_directory_path() / ("flatwalk-match-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(FLATWALK_CONTENT_DIR, root, fs::copy_options::recursive);
    const fs::path file = root / "Prefab" / "Scene" / "Scene_11.json";
    json level = json::parse(std::ifstream(file));
    for (json& child : level["children"])
        if (child["name"] == "Item_11")
            child["children"].push_back(
                json::parse(R"({"name": "Other", "tag": "Scene2D", "position": [12, 0, 5],
                "children": [{"prefab": "Prefab/Kit/PlaneWall", "name": "Plane2D", "scale": [1, 1, 4]},
                             {"prefab": "Prefab/Kit/WallDoorLockR", "name": "OtherLockR", "rotation": [0, 90, 0]},
                             {"prefab": "Prefab/Kit/Player2D", "name": "Player2D", "position": [0.3, 0.55, 0]},
                             {"prefab": "Prefab/Kit/FenceR", "name": "OtherFenceR", "position": [2, 0, 1]}]})"));
    std::ofstream(file) << level.dump(1);
    {
        scenario::Run run;
        run.content = root.string();
        run.Go(Level(11, 12));
        EXPECT_GE(LogTime(run, "ButtonR opens DoorLockR"), 0);
        EXPECT_EQ(run.LogCount("info", "OtherLockR"), 0);
        EXPECT_EQ(run.LogCount("info", "OtherFenceR"), 0);
        const auto pan = run.Messages("MoveToOffice");
        ASSERT_EQ(pan.size(), 1u);
        EXPECT_NEAR(pan[0]["args"][0][2].get<double>(), 3.0, 0.01) << "the camera pans to the own door";
    }
    fs::remove_all(root);
}

// Level 13: the doorway hands the character to the elevator, the rider rides 2 s from Door1 up
// to Door2, and the character walks out onto the raised floor with the camera following again.
TEST(ButtonElevatorScenarioTest, AnElevatorCarriesTheCharacterFromDoorToDoor) {
    scenario::Run run;
    run.Go(Level(13, 6.5));
    const auto in = run.Messages("MoveToDoor");
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0]["args"][0], "Door1");
    const double ride = LogTime(run, "rides from Door1 to Door2");
    const auto out = run.Messages("OutToDoor");
    ASSERT_GE(ride, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["args"], json::array({"transport/Char (2)", "Door2"}));
    EXPECT_NEAR(out[0]["t"].get<double>() - ride, 2.0, 2 * kFrame);
    EXPECT_TRUE(run.Messages("CancelFollow").empty()) << "the camera follows throughout the ride";
    ASSERT_EQ(run.Messages("ChangeTo3D").size(), 1u);
    const json state = run.State();
    EXPECT_NEAR(state["player"]["position"][1].get<double>(), 3.0, 0.05) << "on the raised floor";
    EXPECT_TRUE(state["camera"]["isPlayer3D"].get<bool>());
    EXPECT_NEAR(state["camera"]["position"][1].get<double>(), 17.0, 0.1) << "the camera rose with it";
}

// A restart or a skip confirmed while the rider is on its way: the ride's end never comes, so
// no OutToDoor reaches the reset character (restart) or the views of a level already gone
// (skip, which the address sanitizer build also watches).
TEST(ButtonElevatorScenarioTest, ARideCutShortByARestartOrASkipNeverEnds) {
    struct Case {
        const char* hud;
        const char* tip;
        const char* message;
    };
    const Case cases[] = {{kHudRestart, kTipRestart, "Restart"}, {kHudSkip, kTipSkip, "Skip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        scenario::Run run(c.message);
        // The ride runs from about 1.75 s to 3.75 s.
        run.Go(Level(13, 4.4, {"--ads", "instant"}),
               std::string("2.0 tap ") + c.hud + "\n2.4 tap " + c.tip + "\n");
        const double ride = LogTime(run, "rides from Door1 to Door2");
        const auto stop = run.Messages(c.message);
        ASSERT_GE(ride, 0);
        ASSERT_EQ(stop.size(), 1u);
        EXPECT_LT(stop[0]["t"].get<double>(), ride + 2.0);
        EXPECT_TRUE(run.Messages("OutToDoor").empty());
        EXPECT_TRUE(run.Messages("ChangeTo3D").empty());
    }
}

}  // namespace
