// `flatwalk --check-content` passes the shipped content and names each broken contract: a copy
// of the content, with the wall plane, hatch, elevator and animal fixtures (tests/content/fixtures)
// added to level 5, is broken in one place per case and checked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/boot/GameBoot.h"
#include "game/check/ContentCheck.h"
#include "game/frame/Singleton.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kFixtures = fs::path(FLATWALK_SOURCE_DIR) / "tests" / "content" / "fixtures";

// Malformed or unreadable JSON makes parse throw, which fails the running test instead of checking
// an empty document.
json ReadJson(const fs::path& p) {
    std::ifstream f(p);
    return json::parse(f);
}

void WriteJson(const fs::path& p, const json& j) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the check opens it.
    std::ofstream(p) << j.dump(1);
}

/// The first node named `name` in the tree below `node` (depth first); null when there is none.
json* FindNode(json& node, const std::string& name) {
    // The node itself is tested before its children, and one branch is searched to the bottom
    // before the next. A deep match in an early child therefore wins over a shallow one in a later
    // child, which is why several cases first narrow the search to "Wall2D".
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (json& c : node["children"])
            if (json* found = FindNode(c, name)) return found;
    return nullptr;
}

/// As FindNode; throws when there is none, so a fixture that changed fails loudly.
json& NodeNamed(json& node, const std::string& name) {
    // The reference points into the document itself, so edits through it take effect there. It
    // must not be used after the array that holds the node has grown or lost an element.
    if (json* found = FindNode(node, name)) return *found;
    throw std::out_of_range("no node " + name);
}

/// Removes the direct child `name` of `node`.
void RemoveChild(json& node, const std::string& name) {
    // If the node has no children, this access adds a null entry whose size is 0, so the loop is
    // skipped and the throw below is reached.
    json& children = node["children"];
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].value("name", "") == name) {
            // Erasing shifts the later elements, so the function returns at once; of several
            // children with the same name only the first goes.
            children.erase(i);
            return;
        }
    throw std::out_of_range("no child " + name);
}

// Gives each test its own copy of the content on disk and level 5 as JSON in memory. A test breaks
// either of them and then calls Check, which writes the level into the copy before running.
class ContentCheckTest : public ::testing::Test {
  protected:
    ContentCheckTest() {
        // Broken content is expected to produce error lines, so the console stays quiet unless
        // FLATWALK_LOG is set.
        fw::Log::SetConsoleEnabled(std::getenv("FLATWALK_LOG") != nullptr);
        // The process id keeps test processes running side by side out of each other's directory.
        // A leftover directory under the same id is removed first, because the copy would fail on
        // files that already exist.
        root_ = fs::temp_directory_path() / ("flatwalk-check-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(FLATWALK_CONTENT_DIR, root_, fs::copy_options::recursive);
        // copy_file throws when the target exists, so a fixture whose name matches a shipped file
        // stops the test instead of replacing that file.
        for (const auto& e : fs::directory_iterator(kFixtures / "Anim"))
            fs::copy_file(e.path(), root_ / "Anim" / e.path().filename());
        level_ = ReadJson(LevelFile());
        json& items = NodeNamed(level_, "Item_05");
        // The fixture objects become direct children of the item root, next to the shipped items,
        // so the check meets them as parts of the level.
        for (const char* fixture : {"WallPlane.json", "Elevator.json"}) {
            const json objects = ReadJson(kFixtures / fixture);
            for (const json& item : objects.at("items")) items["children"].push_back(item);
        }
        // The animal needs no fixture file for its nodes: a trigger sphere with its TriggerProxy
        // on the parent, and the Animator on the child. Its controller is one of those copied from
        // the fixtures above.
        items["children"].push_back(json::parse(R"({"name": "Dog", "tag": "Animal", "position": [0, 0, 70],
            "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "TriggerProxy"}],
            "children": [{"name": "Animal", "components": [{"type": "Animator", "controller": "Anim/CheckAnimal"}]}]})"));
    }
    ~ContentCheckTest() override { fs::remove_all(root_); }

    fs::path LevelFile() const { return root_ / "Prefab" / "Scene" / "Scene_05.json"; }

    /// Writes level 5 and runs the check on the copy.
    std::vector<ContentProblem> Check() {
        // This overwrites the level file in the copy, so a case has to change level 5 through the
        // JSON; an edit made directly to Scene_05.json would be lost.
        WriteJson(LevelFile(), level_);
        std::vector<ContentProblem> problems;
        {
            // The inner block ends the engine's life before the result is returned, so every call
            // starts with a new engine. In-memory preferences keep the run away from saved ones.
            fw::Engine engine(root_.string());
            engine.SetHeadless(true);
            engine.SetPrefs(fw::SqlitePrefs::InMemory());
            // Comes before the run because the content names its component types by string.
            GameBoot::RegisterComponents();
            problems = ContentCheck::Run(engine);
            // Destroys the singletons while the engine still exists, and keeps their state from
            // reaching the next case's run.
            SingletonRegistry::DestroyAll();
        }
        return problems;
    }

    static std::string List(const std::vector<ContentProblem>& problems) {
        std::string s;
        for (const auto& p : problems) s += p.Describe() + "\n";
        return s;
    }

    fs::path root_;
    json level_;  // Scene_05 with the fixtures
};

// Also the control for the cases below: since the unbroken set reports nothing, a problem found
// there comes from the break.
TEST_F(ContentCheckTest, TheShippedContentAndTheFixturesKeepEveryContract) {
    const auto problems = Check();
    EXPECT_TRUE(problems.empty()) << List(problems);
}

TEST_F(ContentCheckTest, EachBrokenContractIsNamedWithItsFileAndNode) {
    struct Case {
        const char* what;
        // Receives the level in memory and the root of the copy on disk, and changes whichever of
        // the two holds the contract.
        std::function<void(json& level, const fs::path& root)> breakIt;
        const char* file;      // the problem's file
        const char* node;      // a fragment of its node ("" for none)
        const char* fragment;  // a fragment of what it says
    };
    const char* const kLevel = "Prefab/Scene/Scene_05.json";
    // The return type is spelled out because a lambda would otherwise return a copy, and the
    // cases' changes would never reach the level.
    auto items = [](json& l) -> json& { return NodeNamed(l, "Item_05"); };
    // For files other than the level: reads one from the copy, applies the change and writes it
    // back.
    auto edit = [](const fs::path& file, const std::function<void(json&)>& f) {
        json j = ReadJson(file);
        f(j);
        WriteJson(file, j);
    };
    // The lambdas capture items and edit by reference, so the table must not outlive this
    // function's locals.
    const std::vector<Case> cases = {
        {"no key", [&](json& l, auto&) { RemoveChild(items(l), "Key"); }, kLevel, "Item_05",
         "0 direct children tagged \"Key\""},
        {"two exit doors",
         [&](json& l, auto&) {
             // Taken as a copy first, because appending can move the array that holds the original
             // door.
             const json door = NodeNamed(l, "DoorEnd");
             items(l)["children"].push_back(door);
         },
         kLevel, "Item_05", "2 direct children tagged \"DoorEnd\""},
        {"two gifts",
         [&](json& l, auto&) {
             // Adding two makes the count exceed one whether or not the level already has a gift.
             const json gift = {{"name", "Gift"}, {"tag", "Gift"}};
             items(l)["children"].push_back(gift);
             items(l)["children"].push_back(gift);
         },
         kLevel, "Item_05", "at most one gift"},
        {"item root digits", [&](json& l, auto&) { items(l)["name"] = "Item_06"; }, kLevel, "Item_06",
         "the file's digits"},
        {"key without contact component",
         [&](json& l, auto&) {
             NodeNamed(l, "Key")["prefab"] = "Prefab/Kit/Rock";
             // The tag is set along with the prefab so that the node still counts as the key;
             // otherwise the missing key would be reported instead of the missing TriggerProxy.
             NodeNamed(l, "Key")["tag"] = "Key";
         },
         kLevel, "Item_05/Key", "needs a TriggerProxy"},
        {"crate without a solid collider",
         [&](json& l, auto&) {
             // Same approach as for the key: the node stays a crate by its tag, and only the
             // collider that Coin brings is wrong.
             NodeNamed(l, "Crate")["prefab"] = "Prefab/Kit/Coin";
             NodeNamed(l, "Crate")["tag"] = "Crate";
         },
         kLevel, "Item_05/Crate", "a crate needs a solid collider"},
        {"exit door without confetti",
         [&](json&, const fs::path& r) {
             // The break is in the kit prefab, yet the problem is expected at the level's door,
             // the place where that prefab is used.
             edit(r / "Prefab/Kit/DoorEnd.json", [](json& j) { RemoveChild(j, "fx_Confetti"); });
         },
         kLevel, "Item_05/DoorEnd", "fx_Confetti"},
        {"animal without its attack",
         [&](json& l, auto&) { NodeNamed(l, "Animal")["components"][0]["controller"] = "Anim/CheckButton"; },
         kLevel, "Dog/Animal", "no state \"Attack\""},
        {"a plane with two surfaces",
         [&](json& l, auto&) {
             const json surface = NodeNamed(l, "Surface");
             NodeNamed(l, "Wall2D")["children"].push_back(surface);
         },
         kLevel, "Item_05/Wall2D", "exactly one surface"},
        {"a plane with three doors",
         [&](json& l, auto&) {
             // A renamed copy of DoorIn brings the plane to three doors, past the one or two it
             // may have.
             json d = NodeNamed(l, "DoorIn");
             d["name"] = "DoorOut";
             NodeNamed(l, "Wall2D")["children"].push_back(d);
         },
         kLevel, "Item_05/Wall2D", "one or two"},
        {"a plane without a figure", [&](json& l, auto&) { RemoveChild(NodeNamed(l, "Wall2D"), "Figure"); },
         kLevel, "Item_05/Wall2D", "exactly one flat figure"},
        {"a figure without a skin",
         [&](json& l, auto&) { RemoveChild(NodeNamed(NodeNamed(l, "Wall2D"), "Figure"), "Skin_05"); }, kLevel,
         "Wall2D/Figure", "no skin child \"Skin_05\""},
        {"a figure without its progress fill",
         [&](json& l, auto&) { RemoveChild(NodeNamed(NodeNamed(l, "Wall2D"), "Canvas"), "fill"); }, kLevel,
         "Wall2D/Figure", "Canvas/fill"},
        {"a figure without a controller",
         [&](json& l, auto&) { NodeNamed(NodeNamed(l, "Wall2D"), "Figure")["components"].erase(0); }, kLevel,
         "Wall2D/Figure", "CharacterController"},
        {"a figure off the axes",
         [&](json& l, auto&) {
             // The rotation is local while the check reports the world yaw: 30 here and 75.0 in
             // the message mean that the nodes above the figure add 45 degrees.
             NodeNamed(NodeNamed(l, "Wall2D"), "Figure")["rotation"] = {0, 30, 0};
         },
         kLevel, "Wall2D/Figure", "yaw in the world is 75.0"},
        {"an elevator without its rider",
         [&](json& l, auto&) { RemoveChild(NodeNamed(l, "transport"), "Char (2)"); }, kLevel,
         "Lift/transport", "\"Char (2)\""},
        {"a door named with two colours", [&](json& l, auto&) { NodeNamed(l, "DoorIn")["name"] = "DoorRC"; },
         kLevel, "Wall2D/DoorRC", "2 of the colour capitals"},
        {"a laser door without a colour",
         [&](json& l, auto&) { NodeNamed(l, "DoorLockR")["name"] = "DoorLock"; }, kLevel, "Wall2D/DoorLock",
         "needs exactly one"},
        {"Lock without a laser", [&](json& l, auto&) { RemoveChild(NodeNamed(l, "DoorLockR"), "Laser"); },
         kLevel, "Wall2D/DoorLockR", "no direct child \"Laser\""},
        {"a laser without Lock", [&](json& l, auto&) { NodeNamed(l, "DoorLockR")["name"] = "DoorR"; }, kLevel,
         "Wall2D/DoorR", "no \"Lock\" in the name"},
        {"a laser without its states",
         [&](json& l, auto&) { NodeNamed(l, "Laser")["components"][0]["controller"] = "Anim/CheckFence"; },
         kLevel, "DoorLockR/Laser", "no state \"laserActiveIdle\", \"laserClose\""},
        {"a door without its figure point",
         [&](json& l, auto&) { RemoveChild(NodeNamed(l, "DoorIn"), "trigger2D"); }, kLevel, "Wall2D/DoorIn",
         "\"trigger2D\""},
        {"a hatch centre above the floor",
         [&](json& l, auto&) {
             // The third coordinate is the height here: 0.5 comes back as "0.50 above" in the
             // message.
             NodeNamed(NodeNamed(l, "Hatch"), "centrelPoint")["position"] = {0, 0, 0.5};
         },
         kLevel, "Hatch/centrelPoint", "the hatch centre lies 0.50 above"},
        {"a door facing into the wall",
         [&](json& l, auto&) {
             NodeNamed(l, "DoorIn")["rotation"] = {0, 0, 0};
         },
         kLevel, "Wall2D/DoorIn", "not inside a solid wall"},
        {"a button without its crate", [&](json& l, auto&) { RemoveChild(NodeNamed(l, "ButtonR"), "Crate"); },
         kLevel, "Wall2D/ButtonR", "direct child \"Crate\""},
        {"a fence without a colour", [&](json& l, auto&) { NodeNamed(l, "FenceR")["name"] = "Fence"; },
         kLevel, "Wall2D/Fence", "a fence needs exactly one"},
        {"a fence without its states",
         [&](json& l, auto&) { NodeNamed(l, "fence")["components"][0]["controller"] = "Anim/CheckButton"; },
         kLevel, "FenceR/fence", "no state \"fenceActivate\""},
        {"a shop row with another skin",
         [&](json&, const fs::path& r) {
             // Append mode keeps the shipped rows; the added one pairs item 10 with skin 3, the
             // mismatch the message names.
             std::ofstream(r / "refdata/shop.tsv", std::ios::app) << "10\t3\tGold\t9000\n";
         },
         "refdata/shop.tsv", "ItemId 10", "differs from SkinId 3"},
        {"a missing nested prefab",
         [&](json& l, auto&) { NodeNamed(l, "Tree1")["prefab"] = "Prefab/Kit/Palm"; }, kLevel, "Decor/Tree1",
         "names the prefab \"Prefab/Kit/Palm\""},
        {"a component type twice in one object",
         [&](json&, const fs::path& r) {
             // Rock already has one BoxCollider, so the added one makes two; the different
             // isTrigger value does not excuse the repeated type.
             edit(r / "Prefab/Kit/Rock.json", [](json& j) {
                 j["components"].push_back({{"type", "BoxCollider"}, {"isTrigger", true}});
             });
         },
         "Prefab/Kit/Rock.json", "", "Rock lists two BoxCollider components"},
        // Malformed prefabs are named, not a crash of the check.
        {"a name that is no string",
         [&](json&, const fs::path& r) { edit(r / "Prefab/Kit/Rock.json", [](json& j) { j["name"] = 5; }); },
         "Prefab/Kit/Rock.json", "", "content field \"name\": expected a string"},
        {"a type that is no string",
         [&](json&, const fs::path& r) {
             edit(r / "Prefab/Kit/Rock.json", [](json& j) { j["components"][0]["type"] = 3; });
         },
         "Prefab/Kit/Rock.json", "", "content field \"type\": expected a string"},
        {"children nested past the limit",
         [&](json&, const fs::path& r) {
             // Deep enough that a recursive walk of every level would run out of stack.
             const int depth = 100000;
             // Assembled as plain text because writing such a deep json value with dump would
             // itself recurse through every level. Each opening piece has its "]}" after the
             // innermost empty object, so the file is well formed and only its depth is wrong.
             std::string text;
             for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
             text += "{}";
             for (int i = 0; i < depth; ++i) text += "]}";
             std::ofstream(r / "Prefab/Kit/Deep.json") << text;
         },
         "Prefab/Kit/Deep.json", "", "nested deeper than 16"},
        {"a missing pose table",
         [&](json&, const fs::path& r) {
             // The expected node path begins with the name of the prefab's root node, "coin", not
             // with the file name.
             edit(r / "Prefab/Kit/Coin.json",
                  [](json& j) { NodeNamed(j, "disc")["components"][0]["poses"] = "Wobble"; });
         },
         "Prefab/Kit/Coin.json", "coin/disc", "pose table \"Wobble\""},
        {"a missing sprite",
         [&](json&, const fs::path& r) {
             edit(r / "ui/Win_MainWindow.json", [](json& j) {
                 // Changes whichever component carries a sprite, so the case does not depend on
                 // the order of the button's components.
                 for (json& c : NodeNamed(j, "btnRestart")["components"])
                     if (c.contains("sprite")) c["sprite"] = "UI/btn_nope";
             });
         },
         "ui/Win_MainWindow.json", "Root/btnRestart", "the sprite \"UI/btn_nope\""},
        {"a missing window control",
         [&](json&, const fs::path& r) {
             edit(r / "ui/Win_MainWindow.json",
                  [](json& j) { RemoveChild(NodeNamed(j, "Root"), "btnLayDown"); });
         },
         "ui/Win_MainWindow.json", "Win_MainWindow", "no control \"Root/btnLayDown\""},
        {"an effect the code names",
         [&](json&, const fs::path& r) { fs::remove(r / "Prefab/Particle/FxFly.json"); },
         "Prefab/Particle/FxFly.json", "", "the game loads it by this name"},
        {"a level without a solution",
         [&](json&, const fs::path& r) { fs::remove(r / "solutions/Scene_05.json"); }, kLevel, "",
         "has no solution"},
        {"a solution aiming at nothing",
         [&](json&, const fs::path& r) {
             // The array index counts from 0 and the report from 1, so steps[8] is named "step 9".
             edit(r / "solutions/Scene_05.json", [](json& j) { j["steps"][8]["walk"] = "Keys"; });
         },
         "solutions/Scene_05.json", "step 9", "aims at \"Keys\""},
        {"a solution of no level",
         [&](json&, const fs::path& r) {
             // The content is valid in itself; only the file name, which points to a level that is
             // not there, breaks the contract.
             fs::copy_file(r / "solutions/Scene_05.json", r / "solutions/Scene_31.json");
         },
         "solutions/Scene_31.json", "", "Scene_31, which does not exist"},
    };
    // Saved before the loop because each case changes level_ in place.
    const json pristine = level_;
    for (const Case& c : cases) {
        // Adds the case's name to any failure. EXPECT_TRUE does not stop the test, so one run
        // reports every case that goes wrong.
        SCOPED_TRACE(c.what);
        // Cases also edit, add and delete files, so the whole copy is made anew; otherwise one
        // case's break would still be there for the next and could hide or imitate its problem.
        fs::remove_all(root_);
        fs::copy(FLATWALK_CONTENT_DIR, root_, fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(kFixtures / "Anim"))
            fs::copy_file(e.path(), root_ / "Anim" / e.path().filename());
        level_ = pristine;
        // Runs after both resets and before Check, which writes the changed level to disk.
        c.breakIt(level_, root_);
        const auto problems = Check();
        bool found = false;
        // One single problem has to match in all three parts: the file exactly, node and text by
        // fragment. Further problems are accepted, since one break can violate several contracts.
        // An empty node fragment matches any node.
        for (const auto& p : problems)
            found = found || (p.file == c.file && p.node.find(c.node) != std::string::npos &&
                              p.what.find(c.fragment) != std::string::npos);
        EXPECT_TRUE(found) << "expected " << c.file << ": ..." << c.node << "...: ..." << c.fragment
                           << "...\ngot:\n"
                           << List(problems);
    }
}

}  // namespace
