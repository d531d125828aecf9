/*
 * Checks the camera's conversions between world, screen, viewport and ray, its matrices, and the
 * choice of the main camera. The parameterized tests run once for each entry of kViews, with the
 * fixture placing and configuring a camera for that window size and projection. They compare
 * conversions with each other and with positions worked out from the camera's transform. The
 * remaining tests use fixed numbers and follow Camera::main as cameras are added, disabled and
 * deactivated. Screen points hold pixels in x and y, counted from the bottom left, and depth along
 * the camera's forward axis in z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/Engine.h"

using namespace fw;

namespace {

// The tolerance applies to each component separately, not to the distance between the points, so a
// failure shows which axis is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// One parameter set: the camera looks from position towards lookAt, and screen is the window size
// in pixels.
struct View {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 lookAt;
    Vector2 screen;
};

// The test framework finds this overload through the namespace of View and uses it to show a
// readable name instead of raw bytes when a case fails.
void PrintTo(const View& v, std::ostream* os) {
    *os << v.name;
}

// The game's diagonal orthographic view, a tilted perspective view, and a landscape window.
const View kViews[] = {
    {"ortho diagonal", true, {-7, 14, -7}, {0, 0, 0}, {750, 1334}},
    {"perspective tilted", false, {3, 5, -10}, {-1, 0, 2}, {750, 1334}},
    {"perspective landscape", false, {0, 2, 0}, {4, 1, 9}, {1920, 1080}},
    {"ortho landscape", true, {2, 30, 1}, {2, 0, 1.5f}, {1280, 720}},
};

class CameraTest : public ::testing::TestWithParam<View> {
  protected:
    // The position is set before LookAt, which aims from where the object stands. Size and field
    // of view are both set whatever the projection; the edge test relies on the size 10 and on 25
    // degrees, half of 50.
    void SetUp() override {
        const View& s = GetParam();
        engine.SetScreenSize(s.screen);
        SceneObject* o = engine.scene().CreateObject("Main Camera");
        o->transform()->SetPosition(s.position);
        o->transform()->LookAt(s.lookAt);
        cam = o->AddComponent<Camera>();
        cam->SetOrthographic(s.orthographic);
        cam->SetOrthographicSize(10);
        cam->SetFieldOfView(50);
    }
    Engine engine;
    Camera* cam = nullptr;
};

}  // namespace

TEST_P(CameraTest, ConversionsRoundTrip) {
    const Vector2 size = GetParam().screen;
    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{1.5f, -2, 4}, Vector3{-6, 3, 7}, Vector3{10, 0.5f, -3}}) {
        Vector3 screen = cam->WorldToScreenPoint(world);
        if (screen.z <= cam->nearClipPlane()) continue;  // behind a perspective camera
        ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f, "world -> screen -> world");
        Vector3 vp = cam->WorldToViewportPoint(world);
        // Viewport coordinates are the screen's divided by the window size, while z is the same
        // depth in both.
        ExpectNear({vp.x * size.x, vp.y * size.y, vp.z}, screen, 1e-2f, "viewport and screen agree");
        ExpectNear(cam->ViewportToWorldPoint(vp), world, 2e-3f, "world -> viewport -> world");
        // The ray through the point's pixel passes through the point.
        Ray ray = cam->ScreenPointToRay(screen);
        Vector3 toPoint = world - ray.origin;
        // The dot product is the distance along the ray only because the direction has unit
        // length. If the world point lies on the ray, GetPoint at that distance gives it back.
        float along = Vector3::Dot(toPoint, ray.direction);
        ExpectNear(ray.GetPoint(along), world, 2e-3f, "ray through the pixel");
    }
    // The opposite direction, starting from two window corners and an inner pixel. In the 720
    // pixel high window, y = 900 lies above the top edge, so points outside the view are converted
    // too.
    for (Vector3 screen : {Vector3{0, 0, 5}, Vector3{size.x, size.y, 12}, Vector3{100, 900, 30}})
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 2e-2f,
                   "screen -> world -> screen");
}

TEST_P(CameraTest, ScreenCentreLiesOnTheForwardAxis) {
    const Vector2 size = GetParam().screen;
    const Vector3 pos = cam->transform()->position(), fwd = cam->transform()->forward();
    // The depth is measured from the camera's position, not from the near plane, in both
    // projections.
    for (float d : {0.5f, 8.0f, 40.0f})
        ExpectNear(cam->ScreenToWorldPoint({size.x / 2, size.y / 2, d}), pos + fwd * d, 1e-3f);
    Ray ray = cam->ScreenPointToRay({size.x / 2, size.y / 2, 0});
    ExpectNear(ray.direction, fwd, 1e-5f);
    // The ray starts on the near plane rather than at the camera itself.
    ExpectNear(ray.origin, pos + fwd * cam->nearClipPlane(), 1e-4f);
    Vector3 ahead = cam->WorldToScreenPoint(pos + fwd * 20);
    ExpectNear(ahead, {size.x / 2, size.y / 2, 20}, 1e-2f);
}

TEST_P(CameraTest, ViewEdgesFollowSizeFieldOfViewAndAspect) {
    const Vector2 size = GetParam().screen;
    const Transform* t = cam->transform();
    const float d = 15;
    // Half the view height at depth d: the orthographic size, or d * tan(fov / 2).
    float halfH = cam->orthographic() ? 10.0f : d * std::tan(25 * Mathf::Deg2Rad);
    // The aspect ratio acts on the width only: in the 750 x 1334 window a half height of 10 gives
    // a half width of about 5.62.
    float halfW = halfH * size.x / size.y;
    Vector3 centre = t->position() + t->forward() * d;
    ExpectNear(cam->WorldToScreenPoint(centre + t->up() * halfH), {size.x / 2, size.y, d}, 1e-2f, "top edge");
    ExpectNear(cam->WorldToScreenPoint(centre - t->right() * halfW), {0, size.y / 2, d}, 1e-2f, "left edge");
    // The renderer's matrices put the near plane at NDC depth -1 and the far plane at +1.
    Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    // MultiplyPoint has to divide by w for the perspective views, otherwise the result would not
    // be an NDC depth.
    EXPECT_NEAR(vp.MultiplyPoint(t->position() + t->forward() * cam->nearClipPlane()).z, -1, 1e-3f);
    EXPECT_NEAR(vp.MultiplyPoint(t->position() + t->forward() * cam->farClipPlane()).z, 1, 1e-3f);
    // Both products must be the identity: the two camera matrices undo each other, and the general
    // inverse undoes view and projection together.
    Matrix4x4 id = cam->cameraToWorldMatrix() * cam->worldToCameraMatrix();
    Matrix4x4 inv = vp.inverse() * vp;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(id.at(r, c), r == c ? 1 : 0, 1e-5f);
            EXPECT_NEAR(inv.at(r, c), r == c ? 1 : 0, 1e-3f);
        }
}

INSTANTIATE_TEST_SUITE_P(Views, CameraTest, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<View>& i) {
                             // Test names may hold only letters, digits and underscores, so "ortho
                             // diagonal" becomes "ortho_diagonal". The names must also stay unique
                             // within kViews.
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(CameraMain, DiagonalOrthographicViewCentresTheOrigin) {
    Engine engine;  // headless: 750 x 1334
    SceneObject* o = engine.scene().CreateObject("Main Camera");
    o->transform()->SetPosition({-7, 14, -7});
    o->transform()->LookAt({0, 0, 0});
    Camera* cam = o->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(10);
    // The origin is the point looked at, so it falls on the window's centre, 750 / 2 and 1334 / 2.
    // Its depth is the full distance: 49 + 196 + 49 = 294, whose root is about 17.15.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {375, 667, std::sqrt(294.0f)}, 1e-2f);
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, std::sqrt(294.0f)}, 1e-5f);
}

TEST(CameraMain, MainPrefersAnEnabledTaggedCameraOnAnActiveObject) {
    Engine engine;
    RegisterCameraComponents();
    // With no camera in the scene the result is null, so callers have to check it.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = engine.scene().CreateObject("UICamera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), ui) << "no tagged camera: the first camera";

    nlohmann::json node = nlohmann::json::parse(R"({
        "name": "Main Camera", "tag": "MainCamera",
        "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 10, "depth": -2,
                        "nearClipPlane": -5, "farClipPlane": 200, "clearFlags": "Depth"}]
    })");
    SceneObject* tagged = engine.resources().InstantiateNode(node, engine.scene(), nullptr, "test");
    ASSERT_NE(tagged, nullptr);
    Camera* main = tagged->GetComponent<Camera>();
    ASSERT_NE(main, nullptr);
    // The tagged camera wins although the untagged one was created first.
    EXPECT_EQ(Camera::main(), main);
    EXPECT_TRUE(main->orthographic());
    EXPECT_FLOAT_EQ(main->orthographicSize(), 10);
    EXPECT_FLOAT_EQ(main->nearClipPlane(), -5) << "an orthographic camera may see behind itself";
    EXPECT_EQ(main->clearFlags(), CameraClearFlags::Depth);
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    // Creation order would put the UI camera in front; depth -2 moves the later camera ahead of
    // it.
    EXPECT_EQ(Camera::allCameras().front(), main) << "lower depth first";

    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), ui);
    // The component is enabled again before the object is deactivated, so each of the two causes
    // is tested alone.
    main->SetEnabled(true);
    tagged->SetActive(false);
    EXPECT_EQ(Camera::main(), ui);
    tagged->SetActive(true);
    EXPECT_EQ(Camera::main(), main);

    main->SetOrthographic(false);
    // The node's -5 no longer applies once the projection changes; the getter now reports a
    // positive distance.
    EXPECT_FLOAT_EQ(main->nearClipPlane(), 0.3f) << "perspective cannot see behind itself";
    main->SetOrthographicSize(0);
    // At 180 degrees the half angle is 90, where the tangent has no finite value. The refused call
    // leaves 60, which the node did not set, just as the refused size leaves the node's 10.
    main->SetFieldOfView(180);
    EXPECT_FLOAT_EQ(main->orthographicSize(), 10) << "a bad size is refused";
    EXPECT_FLOAT_EQ(main->fieldOfView(), 60);
}
