#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

using namespace fw;

namespace {

std::vector<std::string> g_events;

struct Probe : Component {
    std::string label;
    void Load(const nlohmann::json& j) override { ReadField(j, "label", label); }
    void Awake() override { g_events.push_back(label + ":Awake"); }
    void OnEnable() override { g_events.push_back(label + ":OnEnable"); }
    void Start() override { g_events.push_back(label + ":Start"); }
    void Update() override { g_events.push_back(label + ":Update"); }
    void OnDisable() override { g_events.push_back(label + ":OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ":OnDestroy"); }
};

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events.clear();
        ComponentRegistry::Register<Probe>("Probe");
    }
    Engine engine{FLATWALK_CONTENT_DIR};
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
    std::vector<std::string> want{"root:Awake", "root:OnEnable", "shown:Awake", "shown:OnEnable"};
    EXPECT_EQ(g_events, want);
    EXPECT_FALSE(o->transform()->Find("Hidden")->gameObject()->activeSelf());
}

TEST_F(ResourcesTest, ResourcePathsStayBelowTheRoot) {
    LogCapture log;
    EXPECT_FALSE(engine.resources().LoadText("../README.md").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the content root"));
    EXPECT_EQ(engine.resources().LoadPrefab("Prefab/DoesNotExist"), nullptr);
}
