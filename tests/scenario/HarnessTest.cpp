/*
 * Plays the game headless inside the test process and judges each run by its exit code and the
 * files it leaves: the JSON-lines trace, the frame-time list and the screenshot. Arguments pass
 * through the real option parser, and its result is handed to App::Run, so a change to either
 * shows up here. Two tests start no game: one feeds the parser bad options, the other gives
 * timeline text straight to ParseTimeline. In the running tests the temporary folder comes first,
 * any input file is written and closed before the run, and outputs are read before the folder goes
 * out of scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/InputTimeline.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder named after the process id and the running test, so parallel test processes do
// not share files. Create it only inside a test body: current_test_info() is null outside one.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("flatwalk-harness-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left; an old save would
        // otherwise leak into this run. A missing folder is not an error here.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Parses one JSON value per line. A file that cannot be opened gives an empty vector, while a
// blank or cut-off line makes parse throw and fails the test.
std::vector<nlohmann::json> ReadLines(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream f(p);
    for (std::string line; std::getline(f, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Puts a program name in front, as in a real argv. The pointers borrow from args, which is held by
// value and so outlives the parser call.
ParseResult Parse(std::vector<std::string> args) {
    std::vector<const char*> argv{"flatwalk"};
    for (auto& a : args) argv.push_back(a.c_str());
    return ParseAppOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(HarnessTest, HeadlessRunWritesTraceEndingInState) {
    TempDir dir;
    auto r = Parse({"--headless", "--seconds", "1", "--content", FLATWALK_CONTENT_DIR, "--save",
                    (dir.path / "save.db").string(), "--trace", (dir.path / "t.jsonl").string(), "--pref",
                    "Gold=25", "--pref-str", "Name=ab c"});
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(App::Run(r.options, "flatwalk"), 0);
    auto lines = ReadLines(dir.path / "t.jsonl");
    ASSERT_FALSE(lines.empty());
    const auto& last = lines.back();
    EXPECT_EQ(last["kind"], "state");
    // One second at 60 frames a second ends on frame 60.
    EXPECT_EQ(last["frame"], 60);
    // The two options differ in type: --pref gives a number in the save, --pref-str a string that
    // keeps its space.
    EXPECT_EQ(last["save"]["Gold"], 25);
    EXPECT_EQ(last["save"]["Name"], "ab c");
}

TEST(HarnessTest, FrameTimesListEveryHeadlessFrameAndAnUnwritableFileOnlyCostsTheList) {
    TempDir dir;
    const std::string csv = (dir.path / "f.csv").string();
    auto r = Parse({"--headless", "--seconds", "0.5", "--content", FLATWALK_CONTENT_DIR, "--save",
                    (dir.path / "save.db").string(), "--frame-times", csv});
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(App::Run(r.options, "flatwalk"), 0);
    std::ifstream f(csv);
    std::string line;
    ASSERT_TRUE(std::getline(f, line));
    EXPECT_EQ(line, "frame,game_seconds,frame_ms,step_ms,finish_ms");
    int frames = 0;
    while (std::getline(f, line)) {
        ++frames;
        long frame = 0;
        double game = 0, total = -1, step = -1, finish = -1;
        // All five fields must convert, otherwise the checks below would judge the initial values.
        ASSERT_EQ(std::sscanf(line.c_str(), "%ld,%lf,%lf,%lf,%lf", &frame, &game, &total, &step, &finish), 5)
            << line;
        // Frames count from 1 without gaps, and game time is taken at the frame's end: frame 30
        // reads 0.5 s.
        EXPECT_EQ(frame, frames);
        EXPECT_NEAR(game, frames / 60.0, 1e-4);
        EXPECT_GE(step, 0);
        EXPECT_GE(finish, 0);
        // Each of the three numbers can be off by 0.0005 ms from rounding, which adds up to
        // 0.0015.
        EXPECT_NEAR(total, step + finish, 0.0015) << "the parts add up to the frame (rounded to µs)";
    }
    EXPECT_EQ(frames, 30);

    // The folder "no" is never created, so the list cannot be opened.
    r = Parse({"--headless", "--seconds", "0.1", "--content", FLATWALK_CONTENT_DIR, "--save",
               (dir.path / "save.db").string(), "--frame-times", (dir.path / "no" / "f.csv").string()});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(App::Run(r.options, "flatwalk"), 0) << "the run goes on without the list";
}

TEST(HarnessTest, BadOptionsAreRefusedWithExitCodeTwo) {
    // The first element spells out its type because the braced lists after it cannot be deduced on
    // their own. The two --levels cases differ: a count without --autoplay is refused, and so is a
    // count of 0 with it.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--pref", "Gold"},
                                         {"--pref", "Gold=lots"},
                                         {"--ads", "sometimes"},
                                         {"--seconds", "-3"},
                                         {"--size", "10x"},
                                         {"--input", "/nonexistent/timeline"},
                                         {"--levels", "2"},
                                         {"--autoplay", "--levels", "0"},
                                         {"--frobnicate"}}) {
        auto r = Parse(bad);
        EXPECT_FALSE(r.ok) << bad[0];
        EXPECT_EQ(r.exitCode, 2) << bad[0];
        EXPECT_FALSE(r.message.empty());
    }
}

TEST(HarnessTest, TimelineParsesEveryEventAndNamesTheBadLine) {
    auto ok = ParseTimeline(
        "# comment\n0.5 down 10 20\n0.6 move 30 40\n0.7 up 30 40\n1 tap Root/btn\n"
        "0.1 key Left down\n2 quit\n",
        "t");
    ASSERT_TRUE(ok.ok) << ok.error;
    // The comment line yields no event, leaving six.
    ASSERT_EQ(ok.events.size(), 6u);
    EXPECT_EQ(ok.events[0].kind, TimelineEvent::Kind::Key);  // sorted by time
    // The key was written "Left", so names come back in lower case.
    EXPECT_EQ(ok.events[0].path, "left");
    // Sorted, the times are 0.1, 0.5, 0.6, 0.7, 1 and 2, which puts the tap at index 4.
    EXPECT_EQ(ok.events[4].path, "Root/btn");

    auto bad = ParseTimeline("0 down 1 2\nsoon up 1 2\n", "t.txt");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("t.txt:2"), std::string::npos) << bad.error;
    EXPECT_FALSE(ParseTimeline("1 jump\n", "t").ok);

    // Every bad line is refused with the file and its line number, an unknown key name too.
    struct Bad {
        const char* line;
        const char* why;
    };
    // Both 1e400 cases overflow a double, once as the time and once as a coordinate.
    for (Bad c : {Bad{"1 key NOSUCHKEY down", "unknown key \"NOSUCHKEY\""},
                  Bad{"1 key left sideways", "NAME down|up"}, Bad{"1 key down", "NAME down|up"},
                  Bad{"1e400 quit", "expected a time"}, Bad{"1 down 1e400 2", "two numbers"}}) {
        SCOPED_TRACE(c.line);
        auto r = ParseTimeline(
            std::string("0 key a down\n0.5 key F11 up\n0.7 key space down\n") + c.line + "\n", "keys.txt");
        EXPECT_FALSE(r.ok);
        // rfind with position 0 is a starts-with test.
        EXPECT_EQ(r.error.rfind("keys.txt:4: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    }
}

// The first playable's promise: a drag straight up on the HUD's touch area walks the character
// along +x and +z, turned to yaw 45, with the camera at its follow offset; the last frame can be
// drawn without a display. Level 2 has open floor along that diagonal (level 1 has a wall).
TEST(HarnessTest, DragUpWalksTheDiagonalAndTheLastFrameIsDrawn) {
    TempDir dir;
    {
        std::ofstream t(dir.path / "drag.txt");
        t << "0.5 down 375 300\n0.6 move 375 500\n2.6 up 375 500\n";
    }
    std::vector<std::string> args{"--headless",
                                  "--seconds",
                                  "3",
                                  "--content",
                                  FLATWALK_CONTENT_DIR,
                                  "--save",
                                  (dir.path / "save.db").string(),
                                  "--pref",
                                  "SCENE_ID=2",
                                  "--input",
                                  (dir.path / "drag.txt").string(),
                                  "--trace",
                                  (dir.path / "t.jsonl").string()};
#ifndef __EMSCRIPTEN__  // under Node there is no GL to draw with; the walk is checked all the same
    args.insert(args.end(), {"--screenshot", (dir.path / "s.png").string(), "--size", "200x300"});
#endif
    auto r = Parse(args);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(App::Run(r.options, "flatwalk"), 0);
    const auto state = ReadLines(dir.path / "t.jsonl").back();
    ASSERT_EQ(state["kind"], "state");
    EXPECT_EQ(state["curState"], "Main");
    EXPECT_EQ(state["level"], "Scene_02(Clone)");
    const auto& p = state["player"];
    ASSERT_TRUE(p.is_object());
    EXPECT_NEAR(p["eulerAngles"][1].get<double>(), 45.0, 0.01);
    EXPECT_TRUE(p["handleEnable"].get<bool>());
    // Two seconds at speed 4 cover several units, equally along x and z.
    EXPECT_GT(p["position"][0].get<double>(), 2.0);
    EXPECT_NEAR(p["position"][0].get<double>(), p["position"][2].get<double>(), 0.05);
    const auto& cam = state["camera"];
    EXPECT_DOUBLE_EQ(cam["orthographicSize"].get<double>(), 10.0);
    for (int i : {0, 1, 2}) {
        const double offset[] = {-7, 14, -7};
        EXPECT_NEAR(cam["position"][i].get<double>() - p["position"][i].get<double>(), offset[i], 0.05) << i;
    }

#ifndef __EMSCRIPTEN__
    // The PNG header names the asked size.
    std::ifstream png(dir.path / "s.png", std::ios::binary);
    ASSERT_TRUE(png.good());
    // Covers the 8-byte signature, the first chunk's length and type, then width at byte 16 and
    // height at byte 20. The bytes are unsigned because 200 is 0xC8, which a signed char would
    // turn negative.
    unsigned char h[24] = {};
    png.read(reinterpret_cast<char*>(h), sizeof h);
    ASSERT_EQ(png.gcount(), 24);
    EXPECT_EQ(h[1], 'P');
    auto be32 = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    EXPECT_EQ(be32(16), 200);
    EXPECT_EQ(be32(20), 300);
#endif
}

// A harness script taps the level end window's video button while no video can load: the tip
// window opens and closes itself two seconds later, with the window events in the trace. The
// bot plays the levels around it.
TEST(HarnessTest, AScriptedTapShowsTheNotReadyTipThatClosesItself) {
    TempDir dir;
    {
        std::ofstream t(dir.path / "tap.txt");
        // The tap names a button in the level end window, so that window has to be up at 18.0 s; a
        // change in the bot's pace can move it away from that time.
        t << "18.0 tap ModalPanel/Win_EndWindow/Root/Reward/btnAD\n";
    }
    auto r = Parse({"--headless", "--autoplay", "--levels", "2", "--ads", "never", "--content",
                    FLATWALK_CONTENT_DIR, "--save", (dir.path / "save.db").string(), "--input",
                    (dir.path / "tap.txt").string(), "--trace", (dir.path / "t.jsonl").string()});
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(App::Run(r.options, "flatwalk"), 0);
    // -1 means not seen: a tip that never opens fails the 18.0 check, and one that never closes
    // makes the difference negative.
    double opened = -1, closed = -1;
    for (const auto& line : ReadLines(dir.path / "t.jsonl")) {
        if (line["kind"] == "window" && line["name"] == "VellMsgTipWindow")
            (line["action"] == "open" ? opened : closed) = line["t"].get<double>();
    }
    ASSERT_GE(opened, 18.0) << "the tip window never opened";
    EXPECT_LT(opened, 18.1);
    // Shown for 1.5 s, then 0.5 s of leaving.
    EXPECT_NEAR(closed - opened, 2.0, 0.05);
}
