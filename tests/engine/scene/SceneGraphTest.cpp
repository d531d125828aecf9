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

class SceneGraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events.clear();
        ComponentRegistry::Register<Probe>("Probe");
    }
    Engine engine{FLATWALK_CONTENT_DIR};
    Scene& scene = engine.scene();
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(SceneGraphTest, WorldPoseFollowsParentsAndSetParentKeepsOrResetsIt) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    a->transform()->SetPosition({1, 2, 3});
    a->transform()->SetLocalEulerAngles({0, 90, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    b->transform()->SetPosition({1, 2, 4});

    ASSERT_TRUE(b->transform()->SetParent(a->transform(), true));
    ExpectNear(b->transform()->position(), {1, 2, 4});
    // One unit ahead of a in world space is half a unit of a's scaled, turned space: local -x.
    ExpectNear(b->transform()->localPosition(), {-0.5f, 0, 0});
    ExpectNear(b->transform()->lossyScale(), {1, 1, 1});

    ASSERT_TRUE(b->transform()->SetParent(nullptr, false));
    ExpectNear(b->transform()->position(), {-0.5f, 0, 0});
    EXPECT_FALSE(a->transform()->SetParent(a->transform()));
}

TEST_F(SceneGraphTest, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 225, 0}, Vector3{350, 45, 5}, Vector3{45, 0, 0}}) {
        Quaternion q = Quaternion::Euler(e);
        ExpectNear(q.eulerAngles(), e, 1e-2f);
    }
    // The +45 degree turn of the stick maps forward (+z) onto the diagonal.
    ExpectNear(Quaternion::Euler(0, 45, 0) * Vector3::forward(), {0.70710678f, 0, 0.70710678f});
}

TEST_F(SceneGraphTest, FindByPathUsesDirectNamesOnly) {
    SceneObject* root = scene.CreateObject("Root");
    SceneObject* canvas = scene.CreateObject("Canvas", root->transform());
    SceneObject* fill = scene.CreateObject("fill", canvas->transform());
    EXPECT_EQ(root->transform()->Find("Canvas/fill"), fill->transform());
    EXPECT_EQ(root->transform()->Find("fill"), nullptr);
    EXPECT_EQ(root->transform()->Find("Canvas/none"), nullptr);
    EXPECT_EQ(fill->transform()->GetSiblingIndex(), 0);
}

TEST_F(SceneGraphTest, LifecycleOrderAndActivation) {
    SceneObject* parent = scene.CreateObject("p");
    parent->SetActive(false);
    SceneObject* child = scene.CreateObject("c", parent->transform());
    auto* probe = child->AddComponent<Probe>();
    probe->label = "c";
    EXPECT_TRUE(g_events.empty()) << "no hook may run on an inactive hierarchy";

    parent->SetActive(true);
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    parent->SetActive(false);
    std::vector<std::string> want{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:Update", "c:OnDisable"};
    EXPECT_EQ(g_events, want);
}

TEST_F(SceneGraphTest, HandlesReadNullAfterDestroy) {
    SceneObject* o = scene.CreateObject("o");
    auto* probe = o->AddComponent<Probe>();
    probe->label = "o";
    Handle<SceneObject> ho(o);
    Handle<Probe> hp(probe);
    scene.Destroy(o);
    EXPECT_FALSE(ho.IsAlive());
    EXPECT_EQ(hp.Get(), nullptr);
    engine.Frame(1.0f / 60);  // frees the memory; the handles must stay safe
    EXPECT_EQ(ho.Get(), nullptr);
    EXPECT_EQ(g_events.back(), "o:OnDestroy");
}
