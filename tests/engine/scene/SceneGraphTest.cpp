/*
 * Checks the scene graph through a fresh Engine for each test: transform poses under parenting,
 * path lookup, activation, hook order and handles to destroyed objects. The lifecycle tests let
 * probes append "label:Hook" strings to one shared list while the test toggles objects and steps
 * frames, then compare that list with the expected sequence. Because the list outlives a single
 * test, the fixture empties it in SetUp before any component is created. Hooks caused by
 * activation are recorded inside the call that causes them, while Start and Update need
 * engine.Frame to run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"
#include "tests/engine/scene/ProbeComponent.h"

using namespace fw;

namespace {

// A reference, not a copy: probes push into the shared vector and the tests must read that same
// one.
std::vector<std::string>& g_events = fwtest::probeEvents;
using fwtest::Probe;

// A probe that does something to the scene in its Update on the frames it is told to.
std::string g_nextLabel;  // an Actor's label, set before its Awake runs
// The label is taken in the constructor because AddComponent on an active object runs Awake before
// it returns; a label assigned afterwards would be too late for the Awake and OnEnable entries.
struct Actor : Probe {
    Actor() { label = g_nextLabel; }
    std::function<void(int frame)> act;
    int frame = 0;
    void Update() override {
        // Recorded before act runs, so the hooks that act triggers appear after this actor's own
        // Update entry.
        Probe::Update();
        // Counts this actor's own updates, not engine frames. An actor skipped in engine frame 1
        // sees 1 in engine frame 2, and the conditions in the ordering test depend on that.
        if (act) act(++frame);
    }
};

// No Update of its own: the scene stops visiting it once it has started.
struct Quiet : Component {
    // Leaves an entry although there is no label, so the test can see that the component was
    // visited once.
    void Start() override { g_events.push_back("q:Start"); }
};

class SceneGraphTest : public ::testing::Test {
  protected:
    // Entries left by an earlier test would otherwise show up in the exact list comparisons.
    void SetUp() override {
        g_events.clear();
        ComponentRegistry::Register<Probe>("Probe");
    }
    // Must stay declared before scene, whose initializer calls into the engine; members are
    // initialized in declaration order.
    Engine engine{FLATWALK_CONTENT_DIR};
    Scene& scene = engine.scene();
};

// EXPECT rather than ASSERT, so that a wrong pose reports each axis that is off instead of
// stopping at x.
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

    // The second argument true keeps the world pose, so the local values have to be recomputed
    // against a's position, turn and scale.
    ASSERT_TRUE(b->transform()->SetParent(a->transform(), true));
    ExpectNear(b->transform()->position(), {1, 2, 4});
    // One unit ahead of a in world space is half a unit of a's scaled, turned space: local -x.
    ExpectNear(b->transform()->localPosition(), {-0.5f, 0, 0});
    // World scale stays 1 under a parent scaled by 2, which means b's local scale has become 0.5.
    ExpectNear(b->transform()->lossyScale(), {1, 1, 1});

    // With false the local values are kept and reinterpreted: local (-0.5, 0, 0) without a parent
    // is world (-0.5, 0, 0), so b moves.
    ASSERT_TRUE(b->transform()->SetParent(nullptr, false));
    ExpectNear(b->transform()->position(), {-0.5f, 0, 0});
    // A transform cannot be its own parent; the refusal is reported by the return value.
    EXPECT_FALSE(a->transform()->SetParent(a->transform()));
}

TEST_F(SceneGraphTest, EulerAnglesRoundTrip) {
    // The comparison is on raw numbers, so 350 has to come back as 350 and not as the equal turn
    // -10. The pitches stay away from 90 degrees, where several angle triples describe one
    // rotation.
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
    // A grandchild is not found by its bare name: each part of the path is matched against direct
    // children only.
    EXPECT_EQ(root->transform()->Find("fill"), nullptr);
    EXPECT_EQ(root->transform()->Find("Canvas/none"), nullptr);
    EXPECT_EQ(fill->transform()->GetSiblingIndex(), 0);
}

TEST_F(SceneGraphTest, LifecycleOrderAndActivation) {
    SceneObject* parent = scene.CreateObject("p");
    parent->SetActive(false);
    SceneObject* child = scene.CreateObject("c", parent->transform());
    auto* probe = child->AddComponent<Probe>();
    // Setting the label after AddComponent works here only because the inactive parent holds Awake
    // back.
    probe->label = "c";
    EXPECT_TRUE(g_events.empty()) << "no hook may run on an inactive hierarchy";

    parent->SetActive(true);
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    // No frame follows, so OnDisable can only appear in the list if SetActive records it
    // immediately.
    parent->SetActive(false);
    std::vector<std::string> want{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:Update", "c:OnDisable"};
    EXPECT_EQ(g_events, want);
}

TEST_F(SceneGraphTest, ChangesDuringTheUpdatePassKeepCreationOrder) {
    // Created first, so it comes first in the pass; leaving the list after its Start must not make
    // the pass skip a.
    scene.CreateObject("q")->AddComponent<Quiet>();
    auto make = [&](const char* label) {
        g_nextLabel = label;
        return scene.CreateObject(label)->AddComponent<Actor>();
    };
    Actor* a = make("a");
    Actor* b = make("b");
    Actor* c = make("c");
    Actor* d = make("d");
    a->act = [&](int f) {
        if (f == 1) d->SetEnabled(false);  // later in this pass: skipped, not started
        // Both objects lie ahead of a in the pass, so they are enabled now and still start and
        // update in this same frame, in creation order: c before d, although d was enabled first.
        if (f == 2) {
            d->SetEnabled(true);
            c->gameObject()->SetActive(true);
        }
    };
    b->act = [&](int f) {
        if (f != 1) return;
        // Awake and OnEnable of n are recorded inside this call, before c's OnDisable on the next
        // line; only its Start waits for frame 2.
        make("n");  // made during the pass: starts next frame
        c->gameObject()->SetActive(false);
    };
    c->act = [&](int f) {
        // c missed engine frame 1, so its second update is engine frame 3.
        if (f == 2) b->SetEnabled(false);  // already updated this frame
    };
    d->act = [&](int f) {
        // d also missed engine frame 1, so its third update is engine frame 4, the one in which b
        // is skipped.
        if (f == 3) b->SetEnabled(true);  // re-enabled behind the pass: updates next frame
    };
    // Drops the Awake and OnEnable entries of the set-up, so the expected list begins with frame
    // 1.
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
    // Detached from the inactive a, b depends on its own flag alone, and that was not touched.
    ASSERT_TRUE(b->transform()->SetParent(nullptr));
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy()) << "its own flag is off";
    ASSERT_TRUE(b->transform()->SetParent(a->transform()));
    EXPECT_FALSE(b->activeInHierarchy());
    a->SetActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
    c->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    // Puts d three levels below a, so that switching a off has to reach through b and c.
    SceneObject* d = scene.CreateObject("d", c->transform());
    a->SetActive(false);
    EXPECT_FALSE(d->activeInHierarchy());
    scene.Destroy(a);
    // The pointer is still usable because no frame has run since Destroy; setting the flag must
    // not bring the object back.
    a->SetActive(true);
    EXPECT_FALSE(a->activeInHierarchy()) << "destroyed";
}

TEST_F(SceneGraphTest, HandlesReadNullAfterDestroy) {
    SceneObject* o = scene.CreateObject("o");
    auto* probe = o->AddComponent<Probe>();
    probe->label = "o";
    Handle<SceneObject> ho(o);
    Handle<Probe> hp(probe);
    scene.Destroy(o);
    // Checked before any frame runs: handles go dead at Destroy, not when the memory is released.
    EXPECT_FALSE(ho.IsAlive());
    EXPECT_EQ(hp.Get(), nullptr);
    engine.Frame(1.0f / 60);  // frees the memory; the handles must stay safe
    EXPECT_EQ(ho.Get(), nullptr);
    EXPECT_EQ(g_events.back(), "o:OnDestroy");
}
