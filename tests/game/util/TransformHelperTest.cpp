/*
 * Checks TransformHelper's conversions between screen, canvas and world, along with its geometry,
 * list and child-search helpers. The conversions that involve the world take no camera argument
 * and depend on the scene's main camera, which a test creates through the fixture or leaves out to
 * reach the failure path. Degenerate input is expected to give a finite or empty result, in
 * several cases with a logged error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/frame/Singleton.h"
#include "game/util/TransformHelper.h"

using fw::LogCapture;
using fw::LogLevel;
using fw::Vector3;

namespace {

class TransformHelperTest : public ::testing::Test {
  protected:
    // A destructor body runs before the members are destroyed, so the singletons are released
    // while `engine` is still alive.
    ~TransformHelperTest() override { SingletonRegistry::DestroyAll(); }
    /// A main camera at `position` with Euler angles `euler` (degrees).
    fw::Camera* MainCamera(const Vector3& position, const Vector3& euler, bool orthographic) {
        fw::SceneObject* o = engine.scene().CreateObject("Main Camera");
        // The helpers are given no camera, so the tag is what marks this one as the main camera.
        o->SetTag("MainCamera");
        o->transform()->SetPosition(position);
        o->transform()->SetEulerAngles(euler);
        auto* cam = o->AddComponent<fw::Camera>();
        cam->SetOrthographic(orthographic);
        cam->SetOrthographicSize(10);
        return cam;
    }
    // Catches the NaN or infinity that a division by zero would leave in a component.
    static bool Finite(const Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

    fw::Engine engine;
};

}  // namespace

TEST_F(TransformHelperTest, ScreenToWorldMeetsThePlaneOrFallsBackForAHorizontalRay) {
    // The game's diagonal camera: the screen centre looks at the origin.
    MainCamera({-7, 14, -7}, {54.7356f, 45, 0}, true);
    fw::Vector2 centre = fw::Camera::screenSize() * 0.5f;
    // The second argument is the height of the horizontal plane to hit. The centre ray runs along
    // (1, -2, 1) and drops 14 units on its way to the origin.
    Vector3 hit = TransformHelper::ScreenToWorld(centre, 0);
    EXPECT_NEAR(hit.x, 0, 1e-3);
    EXPECT_NEAR(hit.y, 0, 1e-3);
    EXPECT_NEAR(hit.z, 0, 1e-3);
    Vector3 high = TransformHelper::ScreenToWorld({100, 300}, 2);
    EXPECT_NEAR(high.y, 2, 1e-3);

    // Removes the first camera so that the next one is the only main camera.
    engine.scene().DestroyAll();
    MainCamera({0, 1, -10}, {0, 0, 0}, false);  // looking along the horizon
    LogCapture log;
    // The ray keeps its height of 1 and never meets y = 0, so solving for the crossing would
    // divide by zero. The fallback still returns a finite point on the requested plane.
    Vector3 flat = TransformHelper::ScreenToWorld(centre, 0);
    EXPECT_TRUE(Finite(flat));
    EXPECT_FLOAT_EQ(flat.y, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "parallel to the plane"));
}

TEST_F(TransformHelperTest, CanvasConversionsAreCentredAndInverse) {
    fw::Vector2 screen = fw::Camera::screenSize();
    Vector3 c = TransformHelper::ScreenToCanvas({screen.x / 2, screen.y / 2, 0});
    EXPECT_FLOAT_EQ(c.x, 0);
    EXPECT_FLOAT_EQ(c.y, 0);
    // Canvas coordinates have their origin in the middle, so the screen's corner (0, 0) maps to
    // minus half the canvas size on both axes.
    Vector3 corner = TransformHelper::ScreenToCanvas({0, 0, 0});
    fw::Vector2 size = TransformHelper::CanvasSize();
    EXPECT_FLOAT_EQ(corner.x, -size.x / 2);
    EXPECT_FLOAT_EQ(corner.y, -size.y / 2);
    // Converting there and back must restore x and y, while z passes through untouched.
    Vector3 back = TransformHelper::CanvasToScreen({100, -200, 3});
    Vector3 again = TransformHelper::ScreenToCanvas(back);
    EXPECT_NEAR(again.x, 100, 1e-3);
    EXPECT_NEAR(again.y, -200, 1e-3);
    EXPECT_FLOAT_EQ(back.z, 3);

    LogCapture log;  // no main camera
    EXPECT_EQ(TransformHelper::WorldToCanvas({1, 2, 3}), Vector3::zero());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "WorldToCanvas: no main camera"));
    // Without a camera nothing counts as in view.
    EXPECT_FALSE(TransformHelper::IsInView({0, 0, 0}, true));
}

TEST_F(TransformHelperTest, DegenerateInputsGiveSafeValues) {
    // `logs` marks the directions expected to report an error: those with x = 0 and a nonzero z.
    // The zero vector is handled silently, and y plays no part.
    struct Case {
        Vector3 dir;
        bool logs;
    } cases[] = {{{1, 0, 1}, false}, {{-2, 5, 3}, false}, {{0, 0, 1}, true},
                 {{0, 2, -4}, true}, {{3, 0, 0}, false},  {{0, 0, 0}, false}};
    for (const auto& c : cases) {
        // A new capture for each case keeps the error counts from adding up.
        LogCapture log;
        Vector3 v = TransformHelper::GetVerticalDir(c.dir);
        EXPECT_TRUE(Finite(v));
        EXPECT_NEAR(v.magnitude(), 1, 1e-5);
        EXPECT_FLOAT_EQ(v.y, 0);
        // A zero dot product over x and z means a right angle on the ground. For (3, 0, 0) the
        // result (0, 0, -1) gives 3 * 0 + 0 * -1 = 0.
        EXPECT_NEAR(v.x * c.dir.x + v.z * c.dir.z, 0, 1e-5);  // perpendicular on the ground
        EXPECT_EQ(log.Count(LogLevel::Error), c.logs ? 1 : 0);
    }
    EXPECT_EQ(TransformHelper::GetVerticalDir({3, 0, 0}), (Vector3{0, 0, -1}));

    float r = 0;
    // Three points on one line have no common circle. A radius of -1 signals this, so callers must
    // check it before using the centre.
    fw::Vector2 centre = TransformHelper::Tcircle({0, 0}, {1, 1}, {2, 2}, r);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(centre, fw::Vector2::zero());
    // The right angle lies at the origin, so the side from (4, 0) to (0, 2) is the diameter:
    // centre (2, 1), radius sqrt(4 + 1).
    centre = TransformHelper::Tcircle({0, 0}, {4, 0}, {0, 2}, r);
    EXPECT_NEAR(centre.x, 2, 1e-5);
    EXPECT_NEAR(centre.y, 1, 1e-5);
    EXPECT_NEAR(r, std::sqrt(5.0f), 1e-5);

    std::vector<int> none;
    LogCapture log;
    EXPECT_FALSE(TransformHelper::GetListRandomValueAndRemove(none).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(TransformHelper::FindChildByRecursion(nullptr, "x"), nullptr);
}

TEST_F(TransformHelperTest, ChildrenAreFoundDirectlyThenDepthFirst) {
    fw::Scene& s = engine.scene();
    fw::SceneObject* root = s.CreateObject("root");
    fw::SceneObject* a = s.CreateObject("a", root->transform());
    fw::SceneObject* deep = s.CreateObject("target", s.CreateObject("a1", a->transform())->transform());
    fw::SceneObject* b = s.CreateObject("b", root->transform());
    fw::SceneObject* direct = s.CreateObject("target", b->transform());
    // The root has no direct child of that name, so the branch of `a` is searched to its bottom
    // before `b`. The match three levels down therefore wins over the one two levels down.
    EXPECT_EQ(TransformHelper::FindChildByRecursion(root->transform(), "target"), deep->transform());
    EXPECT_EQ(TransformHelper::FindChildByRecursion(b->transform(), "target"), direct->transform());
    EXPECT_EQ(TransformHelper::FindChildByRecursion(root->transform(), "missing"), nullptr);
    // Height is ignored: 3 and 4 on the ground give 5, despite the 7 units between the y values.
    EXPECT_FLOAT_EQ(TransformHelper::Distance({0, 5, 0}, {3, -2, 4}), 5);
    // The sign depends on the axis: turning from x to z about up counts as negative.
    EXPECT_NEAR(TransformHelper::GetAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90,
                1e-4);  // acos differs by libc
}
