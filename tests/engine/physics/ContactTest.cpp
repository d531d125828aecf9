// The contact model: who reports to whom, when enter, stay and exit come, and how a contact ends.

#include <functional>

#include "PhysicsFixture.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using namespace fwtest;

namespace {

class ContactTest : public PhysicsTest {};

}  // namespace

// A sphere of radius 0.5 crosses a 2-unit trigger cube at 0.1 per step. Contacts are computed
// from the poses at the start of each step, so the step whose starting x first overlaps the cube
// reports the enter, and the first step starting clear of it reports the exit: not a step later.
TEST_F(ContactTest, CrossingReportsOneEnterAStayPerStepAndAnExitOnTime) {
    SceneObject* gate = Object("gate", {0, 0, 0});
    Box(gate, {2, 2, 2}, true);
    Probe(gate);
    SceneObject* ball = Object("ball", {-3.05f, 0, 0});
    Sphere(ball, 0.5f);
    Floating(ball)->SetVelocity({5, 0, 0});
    Probe(ball);

    std::vector<float> startX;
    for (int i = 0; i < 70; ++i) {
        startX.push_back(ball->transform()->position().x);
        world.Step(0.02f);
    }
    // Overlap while |x| < 1.5 (half the cube plus the radius); starting x is -3.05 + 0.1 k.
    long firstIn = -1, firstOut = -1;
    for (size_t k = 0; k < startX.size(); ++k) {
        bool in = std::fabs(startX[k]) < 1.5f;
        if (in && firstIn < 0) firstIn = static_cast<long>(k) + 1;
        if (!in && firstIn >= 0 && firstOut < 0) firstOut = static_cast<long>(k) + 1;
    }
    ASSERT_EQ(firstIn, 17);
    ASSERT_EQ(firstOut, 47);

    for (const char* who : {"gate", "ball"}) {
        SCOPED_TRACE(who);
        auto enters = Heard(who, "enter");
        auto exits = Heard(who, "exit");
        auto stays = Heard(who, "stay");
        ASSERT_EQ(enters.size(), 1u);
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(enters[0].step, firstIn);
        EXPECT_EQ(exits[0].step, firstOut);
        ASSERT_EQ(stays.size(), static_cast<size_t>(firstOut - firstIn - 1));
        for (size_t i = 0; i < stays.size(); ++i)
            EXPECT_EQ(stays[i].step, firstIn + 1 + static_cast<long>(i));
        EXPECT_EQ(enters[0].other, std::string(who) == "gate" ? "ball" : "gate");
    }
    EXPECT_TRUE(Heard("", "collision").empty());
}

// Which pairs report at all. Each case builds two overlapping things named "a" and "b" with
// probes on them and says how many enters (trigger or collision) both sides hear together.
class PairReportTest;
struct PairCase {
    const char* name;
    std::function<void(PairReportTest&)> build;
    size_t enters;
};

class PairReportTest : public ContactTest, public ::testing::WithParamInterface<PairCase> {
  public:
    using ContactTest::Box;
    using ContactTest::Floating;
    using ContactTest::Object;
    using ContactTest::Probe;
    using ContactTest::Sphere;
    Scene& scn() { return scene; }
};

TEST_P(PairReportTest, ReportsOnlyBetweenDifferentBodiesOrABodyAndAStatic) {
    GetParam().build(*this);
    Steps(5);
    size_t enters = Heard("", "enter").size() + Heard("", "collision").size();
    EXPECT_EQ(enters, GetParam().enters);
}

namespace {

void Kinematic(PairReportTest& t, SceneObject* o) {
    t.Floating(o)->SetIsKinematic(true);
}

const PairCase kPairCases[] = {
    {"TwoStaticSolids",
     [](PairReportTest& t) {
         t.Box(t.Object("a", {0, 0, 0}), {1, 1, 1});
         t.Box(t.Object("b", {0.5f, 0, 0}), {1, 1, 1});
         t.Probe(t.scn().Find("a"));
         t.Probe(t.scn().Find("b"));
     },
     0},
    {"StaticTriggerOnStaticSolid",
     [](PairReportTest& t) {
         t.Probe(t.Object("a", {0, 0, 0}));
         t.Box(t.scn().Find("a"), {1, 1, 1}, true);
         t.Probe(t.Object("b", {0.5f, 0, 0}));
         t.Box(t.scn().Find("b"), {1, 1, 1});
     },
     0},
    {"TwoStaticTriggers",
     [](PairReportTest& t) {
         t.Probe(t.Object("a", {0, 0, 0}));
         t.Box(t.scn().Find("a"), {1, 1, 1}, true);
         t.Probe(t.Object("b", {0.5f, 0, 0}));
         t.Sphere(t.scn().Find("b"), 0.5f, true);
     },
     0},
    {"TriggerChildOfTheSameBody",
     [](PairReportTest& t) {
         SceneObject* a = t.Object("a", {0, 0, 0});
         t.Floating(a);
         t.Sphere(a, 0.5f);
         t.Probe(a);
         SceneObject* b = t.Object("b", {0.3f, 0, 0}, a->transform());
         t.Box(b, {1, 1, 1}, true);
         t.Probe(b);
     },
     0},
    {"KinematicSolidOnStaticSolid",
     [](PairReportTest& t) {
         SceneObject* a = t.Object("a", {0, 0, 0});
         Kinematic(t, a);
         t.Box(a, {1, 1, 1});
         t.Probe(a);
         t.Probe(t.Object("b", {0.5f, 0, 0}));
         t.Box(t.scn().Find("b"), {1, 1, 1});
     },
     0},
    {"KinematicSolidInStaticTrigger",
     [](PairReportTest& t) {
         SceneObject* a = t.Object("a", {0, 0, 0});
         Kinematic(t, a);
         t.Box(a, {1, 1, 1});
         t.Probe(a);
         t.Probe(t.Object("b", {0.5f, 0, 0}));
         t.Box(t.scn().Find("b"), {1, 1, 1}, true);
     },
     2},
    {"KinematicTriggerInStaticTrigger",
     [](PairReportTest& t) {
         SceneObject* a = t.Object("a", {0, 0, 0});
         Kinematic(t, a);
         t.Sphere(a, 0.5f, true);
         t.Probe(a);
         t.Probe(t.Object("b", {0.5f, 0, 0}));
         t.Box(t.scn().Find("b"), {1, 1, 1}, true);
     },
     2},
    {"ControllerInStaticTrigger",
     [](PairReportTest& t) {
         SceneObject* a = t.Object("a", {0, 0, 0});
         a->AddComponent<CharacterController>();
         t.Probe(a);
         t.Probe(t.Object("b", {0.5f, 0, 0}));
         t.Box(t.scn().Find("b"), {1, 1, 1}, true);
     },
     2},
    {"TriggerBelowControllerOnStaticTrigger",
     [](PairReportTest& t) {
         SceneObject* a = t.Object("a", {0, 0, 0});
         a->AddComponent<CharacterController>();
         t.Probe(a);
         SceneObject* sensor = t.Object("sensor", {3, 0, 0}, a->transform());
         t.Sphere(sensor, 0.5f, true);
         t.Probe(sensor);
         t.Probe(t.Object("b", {3.5f, 0, 0}));
         t.Box(t.scn().Find("b"), {1, 1, 1}, true);
         // The controller's object hears its child's contact as well: sensor, a and b.
     },
     3},
    {"DynamicSolidOnStaticSolid",
     [](PairReportTest& t) {
         SceneObject* a = t.Object("a", {0, 0, 0});
         t.Floating(a);
         t.Box(a, {1, 1, 1});
         t.Probe(a);
         t.Probe(t.Object("b", {0, -0.99f, 0}));
         t.Box(t.scn().Find("b"), {4, 1, 4});
     },
     2},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Pairs, PairReportTest, ::testing::ValuesIn(kPairCases),
                         [](const ::testing::TestParamInfo<PairCase>& i) {
                             return std::string(i.param.name);
                         });

// Every way a contact can end: the exit comes at the very next step, to every side that is not
// destroyed, and nothing is heard afterwards.
struct EndCase {
    const char* name;
    std::function<void(Scene&, SceneObject* zone, SceneObject* ball)> end;
    std::vector<std::string> hearExit;  // receivers of the exit
};

class ContactEndTest : public ContactTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEndTest, EndsWithOneExitAtTheNextStep) {
    SceneObject* zone = Object("zone", {0, 0, 0});
    Box(zone, {4, 4, 4}, true);
    Probe(zone);
    SceneObject* ball = Object("ball", {0, 0, 0});
    Floating(ball);
    Sphere(ball, 0.5f);
    Probe(ball);
    Steps(3);
    ASSERT_EQ(Heard("zone", "enter").size(), 1u);
    ASSERT_EQ(Heard("zone", "stay").size(), 2u);

    GetParam().end(scene, zone, ball);
    long endedAt = world.stepCount();
    log.clear();
    Steps(3);
    scene.FlushDestroyed();
    Steps(1);

    std::vector<std::string> exits;
    for (const auto& r : log) {
        EXPECT_EQ(r.kind, "exit") << r.receiver << " heard " << r.kind << " at step " << r.step;
        EXPECT_EQ(r.step, endedAt + 1);
        exits.push_back(r.receiver);
    }
    EXPECT_EQ(exits, GetParam().hearExit);
}

namespace {

const EndCase kEndCases[] = {
    {"TriggerDisabled",
     [](Scene&, SceneObject* z, SceneObject*) { z->GetComponent<BoxCollider>()->SetEnabled(false); },
     {"zone", "ball"}},
    {"BallColliderDisabled",
     [](Scene&, SceneObject*, SceneObject* b) { b->GetComponent<SphereCollider>()->SetEnabled(false); },
     {"zone", "ball"}},
    {"ZoneDeactivated", [](Scene&, SceneObject* z, SceneObject*) { z->SetActive(false); }, {"zone", "ball"}},
    {"BallDeactivated", [](Scene&, SceneObject*, SceneObject* b) { b->SetActive(false); }, {"zone", "ball"}},
    {"ZoneDestroyed", [](Scene& s, SceneObject* z, SceneObject*) { s.Destroy(z); }, {"ball"}},
    {"BallDestroyed", [](Scene& s, SceneObject*, SceneObject* b) { s.Destroy(b); }, {"zone"}},
    {"BallColliderDestroyed",
     [](Scene& s, SceneObject*, SceneObject* b) { s.Destroy(b->GetComponent<SphereCollider>()); },
     {"zone", "ball"}},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Ends, ContactEndTest, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& i) {
                             return std::string(i.param.name);
                         });

// A collider below its body's object reports to its own object and to the body object; one on
// the body object itself reports there once.
TEST_F(ContactTest, BodyObjectHearsItsChildCollidersOnce) {
    SceneObject* body = Object("body", {0, 0, 0});
    Floating(body);
    Sphere(body, 0.5f);
    Probe(body);
    SceneObject* hand = Object("hand", {3, 0, 0}, body->transform());
    Sphere(hand, 0.25f, true);
    Probe(hand);
    SceneObject* pad = Object("pad", {0, 0, 0});
    Box(pad, {0.5f, 0.5f, 0.5f}, true);  // touches the body's own sphere
    Probe(pad);
    SceneObject* key = Object("key", {3, 0, 0});
    Box(key, {0.5f, 0.5f, 0.5f}, true);  // touches the hand
    Probe(key);
    Steps(1);

    auto names = [&](const std::string& who) {
        std::vector<std::string> out;
        for (const auto& r : Heard(who, "enter")) out.push_back(r.other);
        return out;
    };
    EXPECT_EQ(names("body"), (std::vector<std::string>{"pad", "key"}));
    EXPECT_EQ(names("hand"), (std::vector<std::string>{"key"}));
    EXPECT_EQ(names("pad"), (std::vector<std::string>{"body"}));
    EXPECT_EQ(names("key"), (std::vector<std::string>{"hand"}));
}

// A falling box lands once: one collision enter on each side, none while it rests.
TEST_F(ContactTest, LandingReportsOneCollisionEnterWithNormalAndRelativeVelocity) {
    SceneObject* floor = Floor("floor", 0);
    Probe(floor);
    SceneObject* crate = Object("crate", {0, 1.5f, 0});
    crate->AddComponent<Rigidbody>();
    Box(crate, {1, 1, 1});
    Probe(crate);
    Steps(150);

    auto crateHits = Heard("crate", "collision");
    auto floorHits = Heard("floor", "collision");
    ASSERT_EQ(crateHits.size(), 1u);
    ASSERT_EQ(floorHits.size(), 1u);
    const Collision& c = crateHits[0].collision;
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
    EXPECT_LT(c.relativeVelocity.y, -3.0f);  // falling about 1 unit: about 4.4 per second
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    const Collision& f = floorHits[0].collision;
    EXPECT_EQ(f.gameObject, crate);
    EXPECT_EQ(f.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_NEAR(f.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(f.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
}

// Re-parenting moves a collider between bodies: a static key taken under a moving body moves with
// it, ends its contact with its old neighbour, and no longer reports against the body itself.
TEST_F(ContactTest, ReparentingMovesAColliderIntoABody) {
    SceneObject* carrier = Object("carrier", {0, 0, 0});
    Floating(carrier);
    Sphere(carrier, 0.5f);
    Probe(carrier);
    SceneObject* key = Object("key", {0.6f, 0, 0});
    Sphere(key, 0.3f, true);
    Probe(key);
    SceneObject* shelf = Object("shelf", {1.0f, 0, 0});
    Box(shelf, {0.4f, 0.4f, 0.4f}, true);
    Probe(shelf);
    Steps(2);
    ASSERT_EQ(Heard("key", "enter").size(), 1u);  // the carrier; two statics never meet

    key->transform()->SetParent(carrier->transform(), true);
    carrier->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    log.clear();
    Steps(20);
    EXPECT_NEAR(key->transform()->position().z, carrier->transform()->position().z, 1e-5f);
    EXPECT_GT(key->transform()->position().z, 1.5f);

    // The key now belongs to the carrier: against the carrier its contact ended; against the
    // shelf (a static trigger) it entered at once and exited once carried away.
    std::vector<std::string> heard;
    for (const auto& r : Heard("key")) heard.push_back(r.kind + ":" + r.other);
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard[0], "exit:carrier");
    EXPECT_EQ(heard[1], "enter:shelf");
    EXPECT_EQ(heard.back(), "exit:shelf");
    EXPECT_EQ(key->GetComponent<SphereCollider>()->attachedRigidbody(), carrier->GetComponent<Rigidbody>());
}
