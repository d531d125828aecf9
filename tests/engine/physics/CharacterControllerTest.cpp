// The character controller's sweep-and-slide.

#include "PhysicsFixture.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using namespace fwtest;

namespace {

class CharacterControllerTest : public PhysicsTest {
  protected:
    void SetUp() override {
        wall = Object("wall", {2, 1, 0});
        Box(wall, {1, 4, 20});  // its face towards the controller is at x = 1.5
        figure = Object("figure", {0, 1, 0});
        cc = figure->AddComponent<CharacterController>();  // radius 0.5, height 2, skin 0.01
    }
    // Moves in `n` equal parts, as the game moves once per frame.
    int MoveInSteps(Vector3 total, int n) {
        int flags = 0;
        for (int i = 0; i < n; ++i) flags |= cc->Move(total / static_cast<float>(n));
        return flags;
    }

    SceneObject* wall = nullptr;
    SceneObject* figure = nullptr;
    CharacterController* cc = nullptr;
};

}  // namespace

TEST_F(CharacterControllerTest, StopsAtAWallAndSlidesAlongIt) {
    engine.Frame(0.02f);  // a frame time for velocity()
    int flags = MoveInSteps({3, 0, 0}, 30);
    Vector3 p = figure->transform()->position();
    EXPECT_EQ(flags, CollisionFlags::Sides);
    EXPECT_NEAR(p.x, 1.5f - 0.5f - 0.01f, 2e-3f);
    EXPECT_EQ(p.y, 1.0f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    cc->Move({0.1f, 0, 0});
    EXPECT_NEAR(cc->velocity().magnitude(), 0.0f, 0.01f);  // pressed against the wall

    // Diagonally into the wall: x stays, the whole z part of the move is made.
    flags = MoveInSteps({2, 0, 4}, 40);
    p = figure->transform()->position();
    EXPECT_EQ(flags, CollisionFlags::Sides);
    EXPECT_NEAR(p.x, 0.99f, 2e-3f);
    EXPECT_NEAR(p.z, 4.0f, 0.01f);
    cc->Move({0, 0, 0.1f});
    EXPECT_NEAR(cc->velocity().z, 0.1f / 0.02f, 1e-3f);

    // One long move into a corner made by a second wall: bends, then stops in the corner.
    SceneObject* back = Object("back", {0, 1, 6});
    Box(back, {6, 4, 1});  // face at z = 5.5
    flags = cc->Move({5, 0, 5});
    p = figure->transform()->position();
    EXPECT_NEAR(p.x, 0.99f, 2e-3f);
    EXPECT_NEAR(p.z, 5.5f - 0.5f - 0.01f, 2e-3f);
    EXPECT_EQ(flags, CollisionFlags::Sides);
}

TEST_F(CharacterControllerTest, LandsOnTheFloorPassesThroughTriggersAndIsPushedOutOfWhatClosesIn) {
    Floor("floor", -1);
    SceneObject* mist = Object("mist", {0, -0.5f, 0});
    Box(mist, {1, 1, 1}, true);
    Probe(mist);
    int flags = MoveInSteps({0, -3, 0}, 10);
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(figure->transform()->position().y, -1 + 1 + 0.01f, 2e-3f);  // capsule centred on its object
    Steps(1);
    EXPECT_EQ(Heard("mist", "enter").size(), 1u);  // the sweep ignored it; the step reports it

    // A fence switches on across the controller: the next move pushes it out first.
    SceneObject* fence = Object("fence", {0.3f, 0.5f, 0});
    Box(fence, {0.4f, 2, 2});  // spans x 0.1 .. 0.5, inside the capsule
    cc->Move({0, 0, 0});
    float x = figure->transform()->position().x;
    EXPECT_LT(x, 0.1f - 0.5f + 1e-3f);
    cc->Move({0.5f, 0, 0});
    EXPECT_NEAR(figure->transform()->position().x, 0.1f - 0.5f - 0.01f, 2e-3f);

    // Disabled: no movement and nothing reported.
    cc->SetEnabled(false);
    Vector3 before = figure->transform()->position();
    EXPECT_EQ(cc->Move({0, 0, 1}), CollisionFlags::None);
    EXPECT_EQ(figure->transform()->position(), before);
    EXPECT_EQ(cc->velocity(), Vector3::zero());
}
