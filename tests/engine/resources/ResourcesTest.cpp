/*
 * Builds scene objects from JSON nodes and prefab files, then checks the resulting tree, the
 * component fields, the order of hooks and the log. Inline nodes go straight to InstantiateNode,
 * while prefab files are written to a temporary folder that is made the content root, then loaded
 * and instantiated. Probe components append their hook calls to a shared list, which is how the
 * order becomes visible. A LogCapture has to exist before the call whose messages it checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/engine/scene/ProbeComponent.h"

using namespace fw;

namespace {

// An alias of the list that probes write to. It outlives each test, so SetUp empties it; otherwise
// hooks from an earlier test would show up in the comparison.
std::vector<std::string>& g_events = fwtest::probeEvents;
using fwtest::Probe;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events.clear();
        // Nodes name their components by string, so the type must be registered before a node that
        // uses "Probe" is built.
        ComponentRegistry::Register<Probe>("Probe");
    }
    Engine engine{FLATWALK_CONTENT_DIR};
    // Bound to the engine declared just above; the order of these two members matters, since the
    // initializer calls into it.
    Scene& scene = engine.scene();
};

}  // namespace

TEST_F(ResourcesTest, PrefabNodeBuildsTreeBeforeAnyHook) {
    auto node = nlohmann::json::parse(R"({
        "name": "Level", "tag": "Level", "position": [1, 0, 0],
        "components": [{"type": "Probe", "label": "root"}],
        "children": [
            {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]},
            {"name": "Shown", "components": [{"type": "Probe", "label": "shown"}, {"type": "Nope"}]}
        ]})");
    LogCapture log;
    SceneObject* o = engine.resources().InstantiateNode(node, scene, nullptr, "test");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag(), "Level");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type \"Nope\""));
    // The parent comes before its child, and each probe runs Awake and then OnEnable. The inactive
    // "Hidden" object adds no events, and the unknown "Nope" does not stop "Shown" from being
    // built.
    std::vector<std::string> want{"root:Awake", "root:OnEnable", "shown:Awake", "shown:OnEnable"};
    EXPECT_EQ(g_events, want);
    EXPECT_FALSE(o->transform()->Find("Hidden")->gameObject()->activeSelf());
}

TEST_F(ResourcesTest, ResourcePathsStayBelowTheRoot) {
    LogCapture log;
    EXPECT_FALSE(engine.resources().LoadText("../README.md").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the content root"));
    // A missing prefab gives null, so callers must check the result before instantiating it.
    EXPECT_EQ(engine.resources().LoadPrefab("Prefab/DoesNotExist"), nullptr);
}

// Numbers a field's type cannot hold (they would become an infinity, or an angle without its
// degrees) are refused with a line naming the file and the field; the field keeps its default.
TEST_F(ResourcesTest, ExtremeNumbersInContentAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* node;
        const char* field;
    };
    // A float ends near 3.4e38, so 3.5e38 is just past it, and 99999999999 exceeds a 32-bit int's
    // 2147483647. The rotations 1e30 and -2e6 would fit a float but are refused all the same, so
    // angles have a tighter limit.
    const Case cases[] = {
        {R"({"name": "A", "position": [1e308, 0, 0]})", "position"},
        {R"({"name": "A", "position": [0, -1e39, 0]})", "position"},
        {R"({"name": "A", "scale": [3.5e38, 1, 1]})", "scale"},
        {R"({"name": "A", "rotation": [1e30, 0, 0]})", "rotation"},
        {R"({"name": "A", "rotation": [0, 0, -2e6]})", "rotation"},
        {R"({"name": "A", "components": [{"type": "Probe", "label": "x", "speed": 1e39}]})", "speed"},
        {R"({"name": "A", "components": [{"type": "Probe", "label": "x", "count": 99999999999}]})", "count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        LogCapture log;
        SceneObject* o = engine.resources().InstantiateNode(nlohmann::json::parse(c.node), scene, nullptr,
                                                            "Prefab/Extreme");
        ASSERT_NE(o, nullptr);
        // Exactly one error per node; the assertion also guards the read of the first line below.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find("Prefab/Extreme"), std::string::npos) << line;
        // The quotes are part of the search, so the field has to appear as a whole quoted name.
        EXPECT_NE(line.find(std::string("\"") + c.field + "\""), std::string::npos) << line;
        Transform* t = o->transform();
        EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
        EXPECT_EQ(t->localEulerAngles(), Vector3(0, 0, 0));
        // Only the last two cases carry a Probe. 2 and 3 are the defaults the refused speed and
        // count must leave in place.
        if (auto* p = o->GetComponent<Probe>()) {
            EXPECT_EQ(p->speed, 2.0f);
            EXPECT_EQ(p->count, 3);
        }
    }
    // Large but sound values still load.
    LogCapture log;
    SceneObject* o = engine.resources().InstantiateNode(
        nlohmann::json::parse(R"({"name": "B", "position": [1e5, 0, -3e38], "rotation": [720, 0, 0]})"),
        scene, nullptr, "Prefab/Big");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // -3e38 is still inside the float range, and the 720 degrees of rotation raise no error
    // either.
    EXPECT_EQ(o->transform()->localPosition().z, -3e38f);
}

// One object listing a component type twice gets one component, whose fields the later entry sets;
// that is a warning naming the file, the object and the type, written once however often the
// prefab is built. A nested prefab's node naming a type its root has is an override, and quiet.
TEST_F(ResourcesTest, ATypeListedTwiceInOneObjectIsWarnedOnceAndANestedOverrideIsNot) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Prefab");
    // Three entries for one component: the second sets only count and the third sets nothing, so
    // the label "a" must survive both.
    WriteBytes(dir / "Prefab/Doubled.json", R"({"name": "Pen", "children": [{"name": "Post", "components": [
        {"type": "Probe", "label": "a"}, {"type": "Probe", "count": 7}, {"type": "Probe"}]}]})");
    WriteBytes(dir / "Prefab/Base.json",
               R"({"name": "Base", "components": [{"type": "Probe", "count": 5}]})");
    // The nested node has no name of its own; the object is looked up below as "Base", the name in
    // its prefab.
    WriteBytes(dir / "Prefab/Nested.json", R"({"name": "Outer", "children": [
        {"prefab": "Prefab/Base", "components": [{"type": "Probe", "label": "over"}]}]})");
    // The root must be switched before any load, as the paths below are relative to it.
    engine.resources().SetRoot(dir.path());

    // The one Probe of `child` once `path` is built (its label and count), or none.
    auto built = [&](const std::string& path,
                     const char* child) -> std::optional<std::pair<std::string, int>> {
        auto pf = engine.resources().LoadPrefab(path);
        SceneObject* o = pf ? engine.resources().Instantiate(pf.get(), scene, nullptr) : nullptr;
        Transform* t = o ? o->transform()->Find(child) : nullptr;
        auto probes = t ? t->gameObject()->GetComponents<Probe>() : std::vector<Probe*>{};
        // Two probes on one object also give nullopt, so a duplicate that was not merged fails the
        // comparison just as a missing object does.
        if (probes.size() != 1) return std::nullopt;
        return std::make_pair(probes[0]->label, probes[0]->count);
    };
    LogCapture log;
    // Built twice under one capture, so a warning repeated on the second build would raise the
    // count to 2.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(built("Prefab/Doubled", "Post"), std::make_pair(std::string("a"), 7));
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    const std::string& line = log.Lines()[0].text;
    // The object is named by its path from the prefab's root, "Pen/Post", not by its own name
    // alone.
    for (const char* part : {"Prefab/Doubled.json", "Pen/Post", "two Probe components"})
        EXPECT_NE(line.find(part), std::string::npos) << line;

    // Drops the warning from the first half, which would otherwise fail the check for an empty
    // log.
    log.Clear();
    // The label comes from the outer node and the count of 5 from the base prefab, so an override
    // changes only the fields it lists.
    EXPECT_EQ(built("Prefab/Nested", "Base"), std::make_pair(std::string("over"), 5));
    EXPECT_EQ(log.Lines().size(), 0u);
}
