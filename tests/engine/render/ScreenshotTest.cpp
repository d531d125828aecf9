// The fixture scene (a coloured box on a floor, a UI image and a text) drawn offscreen and read
// back as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderer_local.h"
#include "engine/scene/SceneObject.h"

using namespace fw;

namespace {

constexpr int kW = 750, kH = 1334;
const Color kFloor{0.55f, 0.55f, 0.6f, 1};
const Color kBox{0.9f, 0.15f, 0.1f, 1};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderComponents();
        SceneObject* floor = engine.scene().CreateObject("floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        auto* fm = floor->AddComponent<MeshRenderer>();
        fm->size = {12, 1, 12};
        fm->color = kFloor;
        SceneObject* box = engine.scene().CreateObject("box");
        box->transform()->SetPosition({0, 0.5f, 0});
        auto* bm = box->AddComponent<MeshRenderer>();
        bm->color = kBox;
    }

    /// Screen pixel (top-left origin) of a world point under the renderer's camera.
    static void Project(Engine& e, const Vector3& p, int& x, int& y) {
        const render::CameraSetup cam = render::ResolveCamera(e, RenderSettings{}, float(kW) / kH);
        const Vector3 ndc = cam.viewProjection.MultiplyPoint(p);
        x = int((ndc.x * 0.5f + 0.5f) * kW);
        y = int((1 - (ndc.y * 0.5f + 0.5f)) * kH);
    }

    Engine engine{FLATWALK_CONTENT_DIR};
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

    const Color clear = RenderSettings{}.clearColor;
    EXPECT_TRUE(Near(img.At(2, 2), clear, 2)) << "top-left corner is the clear colour";

    int bx, by;
    Project(engine, {0, 0.5f, 0}, bx, by);
    const Image::Pixel centre = img.At(bx, by);
    // Lit red: red dominates, green and blue stay low.
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 80);
    EXPECT_LT(centre.b, 80);

    int fx, fy;
    Project(engine, {4, 0, -3}, fx, fy);
    const Image::Pixel floor = img.At(fx, fy);
    EXPECT_FALSE(Near(floor, clear, 10)) << "the floor covers the ground plane";
    EXPECT_NEAR(int(floor.r), int(floor.b), 40) << "the floor is grey";
}
