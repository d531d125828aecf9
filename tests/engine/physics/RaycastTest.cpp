// Rays: closest solid hit, triggers skipped, layers, length, and the state of the scene now.

#include "PhysicsFixture.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using namespace fwtest;

namespace {

class RaycastTest : public PhysicsTest {};

}  // namespace

TEST_F(RaycastTest, HitsTheClosestSolidSkippingTriggersAndFollowingLayers) {
    SceneObject* floor = Floor("floor", 0);
    Box(Object("fog", {0, 2, 0}), {4, 1, 4}, true);
    SceneObject* border = Object("border", {0, 5, 0});
    border->SetLayer(LayerMask::NameToLayer("BorderCheck"));
    Box(border, {4, 1, 4});
    SceneObject* hidden = Object("hidden", {0, 7, 0});
    hidden->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    Box(hidden, {4, 1, 4});

    const Vector3 top{0.5f, 10, 0.5f};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(top, Vector3::down(), hit));  // the default layers skip "hidden"
    EXPECT_EQ(hit.gameObject(), border);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    ASSERT_TRUE(
        Physics::Raycast(top, Vector3::down(), hit, Physics::Infinity, LayerMask::GetMask({"Default"})));
    EXPECT_EQ(hit.gameObject(), floor);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), floor->transform());
    ASSERT_TRUE(Physics::Raycast(top, Vector3::down(), hit, 100, LayerMask::GetMask({"BorderCheck"})));
    EXPECT_EQ(hit.gameObject(), border);
    ASSERT_TRUE(Physics::Raycast(top, Vector3::down(), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject(), hidden);

    // Starting inside "border": it is not hit, the floor below is (the fog trigger never is).
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -7, 0}, hit));
    EXPECT_EQ(hit.gameObject(), floor);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    // Length: too short, exactly enough, and unlimited to something far away.
    EXPECT_FALSE(Physics::Raycast(top, Vector3::down(), 4.4f));
    EXPECT_TRUE(Physics::Raycast(top, Vector3::down(), 4.6f));
    SceneObject* far = Object("far", {3000, 10, 0.5f});
    Box(far, {1, 1, 1});
    ASSERT_TRUE(Physics::Raycast(top, Vector3::right(), hit));
    EXPECT_EQ(hit.gameObject(), far);
    EXPECT_NEAR(hit.distance, 2999.0f, 0.05f);

    // Nothing to cast: a zero direction or a non-positive length; the record is reset.
    EXPECT_FALSE(Physics::Raycast(top, Vector3::zero(), hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FALSE(Physics::Raycast(top, Vector3::down(), hit, 0));
    EXPECT_FALSE(Physics::Raycast(top, Vector3::up(), hit));
}

// Rays see the scene as it is now, without waiting for a step: a collider just disabled, a
// static collider just moved, a body's child collider on its own layer.
TEST_F(RaycastTest, SeesMovesDisablesAndBodyPartsAtOnce) {
    SceneObject* gate = Object("gate", {0, 0, 5});
    auto* gateBox = Box(gate, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    gate->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    gateBox->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));

    SceneObject* cart = Object("cart", {0, 0, 3});
    Floating(cart);
    Box(cart, {1, 1, 1});
    SceneObject* flag = Object("flag", {0, 0, 2}, cart->transform());  // in front of the cart's box
    flag->SetLayer(LayerMask::NameToLayer("BorderCheck"));
    Box(flag, {1, 1, 0.2f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject(), flag);
    EXPECT_EQ(hit.rigidbody(), cart->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform(), cart->transform());
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, LayerMask::GetMask({"Default"})));
    EXPECT_EQ(hit.gameObject(), cart);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}
