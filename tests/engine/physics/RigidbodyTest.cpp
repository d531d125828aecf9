// Rigid bodies: walking off a ledge under gravity, kinematic switching, kinematic bodies that
// follow their transform, teleports, and the frame loop's fixed steps.

#include "PhysicsFixture.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using namespace fwtest;

namespace {

class RigidbodyTest : public PhysicsTest {
  protected:
    // The character's build: a capsule standing on its object's origin, rotation frozen.
    SceneObject* Character(const std::string& name, Vector3 feet) {
        SceneObject* o = Object(name, feet);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(true);
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.4f);
        cap->SetHeight(2.0f);
        cap->SetCenter({0, 1, 0});
        return o;
    }
};

}  // namespace

// Driven as the game drives its character: the horizontal velocity set every frame, the vertical
// one kept, the ground found by a ray from the feet (which starts on the capsule's own bottom).
TEST_F(RigidbodyTest, CapsuleWalkingOffALedgeFallsAndLands) {
    SceneObject* upper = Object("upper", {-5, -0.5f, 0});
    Box(upper, {10, 1, 6});
    SceneObject* lower = Object("lower", {5, -3.5f, 0});
    Box(lower, {14, 1, 6});
    SceneObject* hero = Character("hero", {-3, 0, 0});
    auto* rb = hero->GetComponent<Rigidbody>();

    bool sawFalling = false;
    float worstOnUpper = 0;
    int blindFrames = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Vector3 v = rb->velocity();
        rb->SetVelocity({2, v.y, 0});
        engine.Frame(1.0f / 60);
        Vector3 p = hero->transform()->position();
        RaycastHit ground;
        if (!Physics::Raycast(p, Vector3::down(), ground)) {
            // Only just after the hard landing (about 7 units per second), while the solver
            // still lifts the feet out of the floor from deeper than the rays' tolerance.
            EXPECT_LT(p.y, -3.0f - 0.02f) << "frame " << frame;
            ++blindFrames;
            continue;
        }
        if (p.x < 0) {
            worstOnUpper = std::max(worstOnUpper, std::fabs(p.y));
            EXPECT_EQ(ground.collider->gameObject(), upper);
            EXPECT_LT(ground.distance, 0.05f);
        }
        if (rb->velocity().y < -1 && ground.distance > 0.5f) {
            sawFalling = true;
            EXPECT_EQ(ground.collider->gameObject(), lower);
        }
    }
    EXPECT_LT(worstOnUpper, 0.05f);
    EXPECT_TRUE(sawFalling);
    EXPECT_LE(blindFrames, 12);
    Vector3 p = hero->transform()->position();
    EXPECT_NEAR(p.y, -3.0f, 0.05f);
    EXPECT_GT(p.x, 4.0f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.1f);
    EXPECT_EQ(hero->transform()->eulerAngles(), Vector3::zero());  // rotation frozen, never written
    EXPECT_EQ(world.stepCount(), 200);                             // 4 s of 1/60 frames in steps of 0.02
}

// Twice over: dynamic, kinematic (holds still, follows its transform, still meets a static
// trigger), dynamic again (gravity pulls again, lands on the static floor and reports it).
TEST_F(RigidbodyTest, KinematicSwitchAndBackKeepsGravityAndFiltering) {
    Floor("floor", 0);
    Probe(scene.Find("floor"));
    SceneObject* zone = Object("zone", {5, 3, 0});
    Box(zone, {2, 2, 2}, true);
    SceneObject* ball = Object("ball", {0, 3, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    Sphere(ball, 0.5f);
    Probe(ball);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ball->transform()->SetPosition({0, 3, 0});
        rb->SetVelocity({0, 0, 0});
        Steps(10);
        ASSERT_LT(ball->transform()->position().y, 2.9f);

        rb->SetIsKinematic(true);
        Steps(1);
        float heldAt = ball->transform()->position().y;
        Steps(20);
        EXPECT_EQ(ball->transform()->position().y, heldAt);
        ball->transform()->SetPosition({5, 3, 0});
        log.clear();
        Steps(2);
        EXPECT_EQ(Heard("ball", "enter").size(), 1u);
        EXPECT_NEAR(rb->position().x, 5.0f, 1e-5f);

        rb->SetIsKinematic(false);
        Steps(10);
        // Falling from rest for ten steps: v = g t = -1.96 (the solver integrates velocity first).
        EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.05f);
        Steps(90);
        EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
        EXPECT_EQ(Heard("ball", "collision").size(), 1u);
        EXPECT_EQ(Heard("ball", "exit").size(), 1u);
        EXPECT_EQ(Heard("floor", "collision").size(), 1u);
    }
}

// A kinematic platform moved by its transform (as a position tween moves it) lifts the crate
// resting on it; setting a dynamic body's position teleports it and keeps its velocity.
TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndDynamicOnesTeleport) {
    SceneObject* platform = Object("platform", {0, 0, 0});
    platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Box(platform, {4, 0.5f, 4});
    SceneObject* crate = Object("crate", {0, 0.76f, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    Box(crate, {1, 1, 1});
    Steps(25);
    ASSERT_NEAR(crate->transform()->position().y, 0.75f, 0.02f);

    for (int i = 1; i <= 50; ++i) {
        platform->transform()->SetPosition({0, 0.02f * i, 0});
        Steps(1);
    }
    Steps(10);
    EXPECT_NEAR(platform->transform()->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(crate->transform()->position().y, 1.75f, 0.03f);

    platform->SetActive(false);  // nothing holds the crate now
    Steps(5);
    Vector3 v = rb->velocity();
    ASSERT_LT(v.y, -0.5f);
    crate->transform()->SetPosition({10, 5, 0});
    Steps(1);
    Vector3 p = crate->transform()->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f + (v.y - 9.81f * 0.02f) * 0.02f, 1e-3f);
    EXPECT_LT(rb->velocity().y, v.y);
}

// The frame loop runs one fixed step per whole step length of scaled time; the hit pause's
// shorter step and slower clock change how many steps a frame holds.
TEST_F(RigidbodyTest, FrameLoopStepsOnFixedDeltaTime) {
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(world.stepCount(), 50);

    engine.time().SetTimeScale(0.2f);
    engine.time().SetFixedDeltaTime(0.004f);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(world.stepCount(), 100);  // 0.2 s of scaled time in 0.004 s steps

    engine.time().SetTimeScale(1);
    engine.time().SetFixedDeltaTime(0.02f);
    engine.time().SetPaused(true);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(world.stepCount(), 100);
    engine.time().SetPaused(false);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(world.stepCount(), 150);
}
