// The silhouette pass drawn offscreen: a marked box half hidden behind a wall shows its own
// colour where it is in view and a flat silhouette where the wall hides it; an unmarked box
// behind the same wall, and the marked one once its component is off, stay hidden.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Bitmap.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Silhouette.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/render/NeedsGl.h"

using namespace fw;

namespace {

constexpr int kW = 400, kH = 400;
const Color kWall{0.9f, 0.9f, 0.85f, 1};
const Color kBox{0.95f, 0.75f, 0.1f, 1};
const Color kMark{0.1f, 0.2f, 0.9f, 1};  // opaque, so the silhouette shows as exactly this colour

class SilhouetteTest : public ::testing::Test {
  protected:
    SceneObject* Box(const char* name, Vector3 at, Vector3 size, Color c) {
        SceneObject* o = engine.scene().CreateObject(name);
        o->transform()->SetPosition(at);
        auto* m = o->AddComponent<MeshRenderer>();
        m->size = size;
        m->color = c;
        m->shadow = MeshRenderer::Shadow::Off;
        return o;
    }
    Bitmap::Pixel At(const Bitmap& img, const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return img.At(int(s.x), kH - 1 - int(s.y));
    }
    static int Distance(Bitmap::Pixel p, const Color& c) {
        return std::abs(int(p.r) - int(c.r * 255)) + std::abs(int(p.g) - int(c.g * 255)) +
               std::abs(int(p.b) - int(c.b * 255));
    }

    Engine engine{FLATWALK_CONTENT_DIR};
    Camera* camera = nullptr;
};

TEST_F(SilhouetteTest, AHiddenPartShowsAsTheSilhouetteAndAVisiblePartAsItself) {
    FW_SKIP_WITHOUT_GL();
    RegisterRenderComponents();
    SceneObject* cam = engine.scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({-7, 14, -7});
    cam->transform()->SetRotation(Quaternion::LookRotation({7, -14, 7}));
    camera = cam->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3);
    // A high wall between the camera and the boxes, covering the lower part of the marked box.
    Box("wall", {0, 1, -1}, {6, 2, 0.4f}, kWall);
    SceneObject* marked = Box("marked", {-1, 1.5f, 0.2f}, {1, 3, 1}, kBox);
    marked->AddComponent<Silhouette>()->color = kMark;
    Box("plain", {1.5f, 0.5f, 0.2f}, {1, 1, 1}, kBox);
    engine.Frame(1 / 60.f);

    auto shot = [&](const char* name) {
        const std::string path = (std::filesystem::path(FLATWALK_BINARY_DIR) / name).string();
        EXPECT_TRUE(SaveScreenshot(engine, path, kW, kH));
        return LoadBitmap(path);
    };
    auto marks = [&](const Bitmap& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += Distance(img.At(x, y), kMark) < 12;
        return n;
    };
    const Bitmap img = shot("silhouette.png");
    ASSERT_TRUE(img.valid());
    engine.SetScreenSize({kW, kH});
    // The part behind the wall shows as the flat silhouette; the part above it as the box.
    EXPECT_GT(marks(img), 500);
    EXPECT_LT(Distance(At(img, {-1, 2.9f, 0.2f}), kBox), 200);
    // Without the component the wall hides it as before.
    marked->GetComponent<Silhouette>()->SetEnabled(false);
    const Bitmap plain = shot("silhouette_off.png");
    EXPECT_EQ(marks(plain), 0);
    EXPECT_LT(Distance(At(plain, {-1, 2.9f, 0.2f}), kBox), 200);
}

}  // namespace
