// Physics components made from prefab JSON by their registered names.

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using namespace fwtest;

namespace {

// Turns a JSON prefab into live objects through the engine's resources, then checks it twice:
// first the component fields, where good values must arrive and bad ones leave defaults, then the
// behaviour those fields cause after ten world steps. The log capture spans both the loading and
// the stepping.
class PhysicsContentTest : public PhysicsTest {};

}  // namespace

TEST_F(PhysicsContentTest, PrefabFieldsConfigureTheComponentsAndBadValuesKeepDefaults) {
    RegisterPhysicsComponents();
    for (const char* n :
         {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController"})
        EXPECT_TRUE(ComponentRegistry::Has(n)) << n;

    auto node = nlohmann::json::parse(R"({
      "name": "Char", "position": [0, 0.5, 0],
      "components": [
        {"type": "Rigidbody", "mass": 2, "isKinematic": true, "constraints": 112, "useGravity": false},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "center": [0, 0.75, 0], "direction": 7}
      ],
      "children": [
        {"name": "Key", "components": [{"type": "BoxCollider", "size": [0.5, -1, 0.5], "isTrigger": true,
                                        "enabled": false}]},
        {"name": "Figure", "position": [5, 0, 0],
         "components": [{"type": "CharacterController", "radius": 0.25, "height": 1, "skinWidth": 0.02,
                         "slopeLimit": 120, "center": [0, 0.5, 0]}]},
        {"name": "Pad", "position": [0, -1, 0], "components": [{"type": "SphereCollider", "radius": "big"}]}
      ]})");
    // Starts before the prefab is instantiated, so that errors raised while reading its fields are
    // counted.
    LogCapture capture;
    SceneObject* root = engine.resources().InstantiateNode(node, scene, nullptr, "test");
    ASSERT_NE(root, nullptr);

    auto* rb = root->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 2.0f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_FALSE(rb->useGravity());
    auto* cap = root->GetComponent<CapsuleCollider>();
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->radius(), 0.3f);
    EXPECT_EQ(cap->height(), 1.5f);
    EXPECT_EQ(cap->center(), Vector3(0, 0.75f, 0));
    // The rejected direction leaves 1 in place, while radius, height and center from the same JSON
    // object still apply.
    EXPECT_EQ(cap->direction(), 1);
    auto* key = root->transform()->Find("Key")->gameObject()->GetComponent<BoxCollider>();
    EXPECT_TRUE(key->isTrigger());
    EXPECT_FALSE(key->enabled());
    // One negative component rejects the whole vector: the result is (1, 1, 1), not (0.5, 1, 0.5).
    EXPECT_EQ(key->size(), Vector3(1, 1, 1));
    auto* cc = root->transform()->Find("Figure")->gameObject()->GetComponent<CharacterController>();
    EXPECT_EQ(cc->radius(), 0.25f);
    EXPECT_EQ(cc->height(), 1.0f);
    EXPECT_EQ(cc->skinWidth(), 0.02f);
    EXPECT_EQ(cc->slopeLimit(), 45.0f);
    EXPECT_EQ(root->transform()->Find("Pad")->gameObject()->GetComponent<SphereCollider>()->radius(), 0.5f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);  // direction, size, slopeLimit, radius
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "direction 7"));

    // What the fields mean in the world: the kinematic body floats; the disabled trigger is out
    // of it; the controller is a body of its own; the sphere is static.
    Steps(10);
    // Exact equality is intended: a kinematic body without gravity must not drift at all in ten
    // steps.
    EXPECT_EQ(root->transform()->position().y, 0.5f);
    EXPECT_EQ(cap->attachedRigidbody(), rb);
    // The key's object sits below the one with the Rigidbody, yet its disabled collider is
    // attached to no body.
    EXPECT_EQ(key->attachedRigidbody(), nullptr);
    // The three are the capsule, the character controller and the sphere.
    EXPECT_EQ(world.colliderCount(), 3u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, cap);
    // Object height 0.5, plus capsule centre 0.75, plus half the height of 1.5, puts the top at
    // 2.0. This also shows that the capsule stands upright despite the bad direction.
    EXPECT_NEAR(hit.point.y, 0.5f + 0.75f + 0.75f, 1e-3f);
}
