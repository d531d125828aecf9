// The fixture scene (a coloured box on a floor, a UI image and a text) drawn offscreen and read
// back as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

using namespace fw;

namespace {

constexpr int kW = 750, kH = 1334;
const Color kFloor{0.55f, 0.55f, 0.6f, 1};
const Color kBox{0.9f, 0.15f, 0.1f, 1};
const Color kSky{0.3f, 0.5f, 0.8f, 1};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderComponents();
        SceneObject* floor = engine.scene().CreateObject("floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        auto* fm = floor->AddComponent<MeshRenderer>();
        fm->size = {8, 1, 8};
        fm->color = kFloor;
        SceneObject* box = engine.scene().CreateObject("box");
        box->transform()->SetPosition({2, 0.5f, 0});
        auto* bm = box->AddComponent<MeshRenderer>();
        bm->color = kBox;
        // The game's view: orthographic, from (-7, 14, -7), along the diagonal to the origin.
        SceneObject* cam = engine.scene().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({-7, 14, -7});
        cam->transform()->SetRotation(Quaternion::LookRotation({7, -14, 7}));
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        camera->SetBackgroundColor(kSky);
    }

    /// Screen pixel (top-left origin, as the PNG stores rows) of a world point.
    void Project(const Vector3& p, int& x, int& y) const {
        const Vector3 s = camera->WorldToScreenPoint(p);
        x = int(s.x);
        y = kH - 1 - int(s.y);
    }

    Engine engine{FLATWALK_CONTENT_DIR};
    Camera* camera = nullptr;
};

bool Near(Image::Pixel p, const Color& c, int tolerance) {
    auto d = [&](uint8_t v, float f) { return std::abs(int(v) - int(f * 255)); };
    return d(p.r, c.r) <= tolerance && d(p.g, c.g) <= tolerance && d(p.b, c.b) <= tolerance;
}

}  // namespace

TEST_F(ScreenshotTest, FixtureSceneShowsClearColourBoxAndFloor) {
    const std::string path = (std::filesystem::path(FLATWALK_BINARY_DIR) / "render_fixture.png").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveScreenshot(engine, path, kW, kH));
    const Image img = LoadImageFile(path);
    ASSERT_TRUE(img.valid());
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);

    EXPECT_TRUE(Near(img.At(2, 2), kSky, 2)) << "top-left corner is the camera's clear colour";

    int bx, by;
    Project({2, 0.5f, 0}, bx, by);
    EXPECT_GT(bx, kW / 2 + 100) << "+x is to the right of the diagonal view";
    const Image::Pixel centre = img.At(bx, by);
    // Lit red: red dominates, green and blue stay low.
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 80);
    EXPECT_LT(centre.b, 80);

    int fx, fy;
    Project({4, 0, -3}, fx, fy);
    const Image::Pixel floor = img.At(fx, fy);
    EXPECT_FALSE(Near(floor, kSky, 10)) << "the floor covers the ground plane";
    EXPECT_NEAR(int(floor.r), int(floor.b), 40) << "the floor is grey";
}
