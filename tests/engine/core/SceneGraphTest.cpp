/*
 * Exercises the scene through an Engine: transform parenting, the order of component hooks,
 * activation, destruction, handles, and objects built from JSON. Probe components append
 * "label:Hook" to one shared event list, which the tests compare with the sequence they expect.
 * Actor adds a callback to this, so that a test can change the scene in the middle of an update
 * pass. Awake, OnEnable and OnDisable are logged as soon as the scene changes, while Start and
 * Update need a call to engine.Frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

using namespace fw;

namespace {

// Outlives the single test, so the fixture has to clear it before each one.
std::vector<std::string> g_events;

// Takes its label from JSON in Load, which runs before Awake, or from the test. On an active
// object AddComponent runs Awake before it returns, so a label assigned afterwards is too late for
// the first two hooks.
struct Probe : Component {
    std::string label;
    // The defaults 2 and 3 are what the test of extreme numbers expects to find after a refused
    // field.
    float speed = 2.0f;
    int count = 3;
    void Load(const nlohmann::json& j) override {
        ReadField(j, "label", label);
        ReadField(j, "speed", speed);
        ReadField(j, "count", count);
    }
    void Awake() override { g_events.push_back(label + ":Awake"); }
    void OnEnable() override { g_events.push_back(label + ":OnEnable"); }
    void Start() override { g_events.push_back(label + ":Start"); }
    void Update() override { g_events.push_back(label + ":Update"); }
    void OnDisable() override { g_events.push_back(label + ":OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ":OnDestroy"); }
};

// A probe that does something to the scene in its Update on the frames it is told to.
std::string g_nextLabel;  // an Actor's label, set before its Awake runs
struct Actor : Probe {
    Actor() { label = g_nextLabel; }
    std::function<void(int frame)> act;
    int frame = 0;
    // Logs first, so "a:Update" stands before the events its callback causes. The number passed to
    // act counts this Actor's own updates from 1, not engine frames: one that misses a frame lags
    // behind by one from then on.
    void Update() override {
        Probe::Update();
        if (act) act(++frame);
    }
};

// No Update of its own: the scene stops visiting it once it has started.
struct Quiet : Component {
    void Start() override { g_events.push_back("q:Start"); }
};

class SceneGraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events.clear();
        // Lets the JSON nodes below name the type "Probe"; an unregistered name is logged as an
        // error instead.
        ComponentRegistry::Register<Probe>("Probe");
    }
    // Must be declared before scene, which is bound to it during member initialisation.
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

    // With true the world pose is kept and the local one recomputed: the parent's scale of 2 is
    // cancelled, so lossyScale stays 1.
    ASSERT_TRUE(b->transform()->SetParent(a->transform(), true));
    ExpectNear(b->transform()->position(), {1, 2, 4});
    // One unit ahead of a in world space is half a unit of a's scaled, turned space: local -x.
    ExpectNear(b->transform()->localPosition(), {-0.5f, 0, 0});
    ExpectNear(b->transform()->lossyScale(), {1, 1, 1});

    // With false the local values are kept instead, so the local -0.5 on x becomes the world
    // position once there is no parent.
    ASSERT_TRUE(b->transform()->SetParent(nullptr, false));
    ExpectNear(b->transform()->position(), {-0.5f, 0, 0});
    EXPECT_FALSE(a->transform()->SetParent(a->transform()));
}

TEST_F(SceneGraphTest, EulerAnglesRoundTrip) {
    // Angles come back between 0 and 360, so a yaw of 225 must not return as -135, nor a pitch of
    // 350 as -10.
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
    // "fill" is a grandchild of Root, and Find does not search deeper than the path says.
    EXPECT_EQ(root->transform()->Find("fill"), nullptr);
    EXPECT_EQ(root->transform()->Find("Canvas/none"), nullptr);
    EXPECT_EQ(fill->transform()->GetSiblingIndex(), 0);
}

TEST_F(SceneGraphTest, LifecycleOrderAndActivation) {
    SceneObject* parent = scene.CreateObject("p");
    parent->SetActive(false);
    SceneObject* child = scene.CreateObject("c", parent->transform());
    auto* probe = child->AddComponent<Probe>();
    // Still in time for "c:Awake", because Awake waits until the whole hierarchy is active.
    probe->label = "c";
    EXPECT_TRUE(g_events.empty()) << "no hook may run on an inactive hierarchy";

    parent->SetActive(true);
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    parent->SetActive(false);
    // Two frames give one Start, directly before the first Update, and two Updates.
    std::vector<std::string> want{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:Update", "c:OnDisable"};
    EXPECT_EQ(g_events, want);
}

// The pass visits components in creation order: q, a, b, c, d, then n once it exists. Each
// callback changes a component that lies ahead of or behind the current place in the pass, and the
// wanted list shows whether that change counts in the same frame or the next.
TEST_F(SceneGraphTest, ChangesDuringTheUpdatePassKeepCreationOrder) {
    scene.CreateObject("q")->AddComponent<Quiet>();
    auto make = [&](const char* label) {
        // Has to be set before AddComponent, since the constructor copies it and Awake logs it at
        // once.
        g_nextLabel = label;
        return scene.CreateObject(label)->AddComponent<Actor>();
    };
    Actor* a = make("a");
    Actor* b = make("b");
    Actor* c = make("c");
    Actor* d = make("d");
    a->act = [&](int f) {
        if (f == 1) d->SetEnabled(false);  // later in this pass: skipped, not started
        if (f == 2) {
            // d is enabled before c, yet c starts and updates first in this frame: the place in
            // the pass comes from creation, not from the order of enabling. Both lie ahead of a,
            // so both still run in frame 2.
            d->SetEnabled(true);
            c->gameObject()->SetActive(true);
        }
    };
    b->act = [&](int f) {
        if (f != 1) return;
        // Awake and OnEnable of n are logged here, inside b's update; only Start and Update wait.
        make("n");  // made during the pass: starts next frame
        c->gameObject()->SetActive(false);
    };
    // c missed frame 1, so its second update falls in frame 3.
    c->act = [&](int f) {
        if (f == 2) b->SetEnabled(false);  // already updated this frame
    };
    // d missed frame 1 too, so its third update falls in frame 4, the one that b sits out.
    d->act = [&](int f) {
        if (f == 3) b->SetEnabled(true);  // re-enabled behind the pass: updates next frame
    };
    // Drops the Awake and OnEnable lines the four Actors logged on creation, so the comparison
    // begins with frame 1.
    g_events.clear();
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
    std::vector<std::string> want{// frame 1
                                  "q:Start", "a:Start", "a:Update", "d:OnDisable", "b:Start", "b:Update",
                                  "n:Awake", "n:OnEnable", "c:OnDisable",
                                  // frame 2
                                  "a:Update", "d:OnEnable", "c:OnEnable", "b:Update", "c:Start", "c:Update",
                                  "d:Start", "d:Update", "n:Start", "n:Update",
                                  // frame 3
                                  "a:Update", "b:Update", "c:Update", "b:OnDisable", "d:Update", "n:Update",
                                  // frame 4: b is skipped
                                  "a:Update", "c:Update", "d:Update", "b:OnEnable", "n:Update",
                                  // frame 5
                                  "a:Update", "b:Update", "c:Update", "d:Update", "n:Update"};
    EXPECT_EQ(g_events, want);
    // The five are a, b, c, d and n; q has left the list after its Start.
    EXPECT_EQ(scene.updateListSize(), 5u) << "the component without an Update is still visited";
}

TEST_F(SceneGraphTest, ActiveInHierarchyFollowsFlagsAndParents) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b", a->transform());
    SceneObject* c = scene.CreateObject("c", b->transform());
    c->SetActive(false);
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    // Detaching must refresh the whole subtree: b is freed from a's inactive state, while c stays
    // off because of its own flag.
    ASSERT_TRUE(b->transform()->SetParent(nullptr));
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy()) << "its own flag is off";
    ASSERT_TRUE(b->transform()->SetParent(a->transform()));
    EXPECT_FALSE(b->activeInHierarchy());
    a->SetActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
    c->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    SceneObject* d = scene.CreateObject("d", c->transform());
    a->SetActive(false);
    EXPECT_FALSE(d->activeInHierarchy());
    scene.Destroy(a);
    // The object can still be used here because Destroy only marks it and the memory is freed
    // later. Setting the flag must not bring it back.
    a->SetActive(true);
    EXPECT_FALSE(a->activeInHierarchy()) << "destroyed";
}

TEST_F(SceneGraphTest, HandlesReadNullAfterDestroy) {
    SceneObject* o = scene.CreateObject("o");
    auto* probe = o->AddComponent<Probe>();
    // The object is already active, so Awake and OnEnable were logged with an empty label;
    // OnDestroy below carries "o".
    probe->label = "o";
    Handle<SceneObject> ho(o);
    Handle<Probe> hp(probe);
    scene.Destroy(o);
    EXPECT_FALSE(ho.IsAlive());
    // Destroying the object also ends the handles to its components, before any memory is freed.
    EXPECT_EQ(hp.Get(), nullptr);
    engine.Frame(1.0f / 60);  // frees the memory; the handles must stay safe
    EXPECT_EQ(ho.Get(), nullptr);
    EXPECT_EQ(g_events.back(), "o:OnDestroy");
}

TEST_F(SceneGraphTest, PrefabNodeBuildsTreeBeforeAnyHook) {
    auto node = nlohmann::json::parse(R"({
        "name": "Level", "tag": "Level", "position": [1, 0, 0],
        "components": [{"type": "Probe", "label": "root"}],
        "children": [
            {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]},
            {"name": "Shown", "components": [{"type": "Probe", "label": "shown"}, {"type": "Nope"}]}
        ]})");
    LogCapture log;
    SceneObject* o = engine.resources().InstantiateNode(node, scene, nullptr, "test");
    // An unknown component type costs only that component: the error is logged and the tree is
    // still built.
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag(), "Level");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type \"Nope\""));
    // Parents come before children, and the labels show that Load ran before Awake. "Hidden" logs
    // nothing, as its node is inactive from the start.
    std::vector<std::string> want{"root:Awake", "root:OnEnable", "shown:Awake", "shown:OnEnable"};
    EXPECT_EQ(g_events, want);
    EXPECT_FALSE(o->transform()->Find("Hidden")->gameObject()->activeSelf());
    EXPECT_FALSE(o->transform()->Find("Hidden")->gameObject()->activeInHierarchy());
    EXPECT_TRUE(o->transform()->Find("Shown")->gameObject()->activeInHierarchy());
}

TEST_F(SceneGraphTest, ResourcePathsStayBelowTheRoot) {
    LogCapture log;
    EXPECT_FALSE(engine.resources().LoadText("../README.md").has_value());
    // The message matters: a file that is merely absent would also give no text.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the content root"));
    EXPECT_EQ(engine.resources().LoadPrefab("Prefab/DoesNotExist"), nullptr);
}

// Numbers a field's type cannot hold (they would become an infinity, or an angle without its
// degrees) are refused with a line naming the file and the field; the field keeps its default.
TEST_F(SceneGraphTest, ExtremeNumbersInContentAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* node;
        const char* field;
    };
    // A float ends near 3.4e38, so 3.5e38 and 1e39 are just too large, and 99999999999 does not
    // fit a 32-bit int. The rotations would fit a float but leave no usable degrees: near 1e30
    // neighbouring floats lie far more than a full turn apart. The limit for angles lies somewhere
    // between 720, accepted below, and 2e6.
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
        // Stops the test on a mismatch, since the next line reads the first captured entry and
        // needs one to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find("Prefab/Extreme"), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("\"") + c.field + "\""), std::string::npos) << line;
        // Each case spoils one number and gives the defaults for the rest, so the same
        // expectations fit them all.
        Transform* t = o->transform();
        EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
        EXPECT_EQ(t->localEulerAngles(), Vector3(0, 0, 0));
        // Only the last two cases carry a Probe.
        if (auto* p = o->GetComponent<Probe>()) {
            EXPECT_EQ(p->speed, 2.0f);
            EXPECT_EQ(p->count, 3);
        }
    }
    // Large but sound values still load.
    LogCapture log;
    // -3e38 is just inside the range of a float, and 720 degrees is two full turns.
    SceneObject* o = engine.resources().InstantiateNode(
        nlohmann::json::parse(R"({"name": "B", "position": [1e5, 0, -3e38], "rotation": [720, 0, 0]})"),
        scene, nullptr, "Prefab/Big");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(o->transform()->localPosition().z, -3e38f);
}
