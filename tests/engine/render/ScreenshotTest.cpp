// The fixture scene (a coloured box on a floor, a UI image and a text) drawn offscreen and read
// back as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#ifdef FLATWALK_HAVE_ZLIB  // the web build writes PNGs with stb and has no zlib to check them with
#include <zlib.h>
#endif
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "tests/engine/render/NeedsGl.h"

using namespace fw;

namespace {

constexpr int kW = 750, kH = 1334;
const Color kFloor{0.55f, 0.55f, 0.6f, 1};
const Color kBox{0.9f, 0.15f, 0.1f, 1};
const Color kSky{0.3f, 0.5f, 0.8f, 1};
const Color kPanel{0.98f, 0.85f, 0.2f, 1};
const Color kInk{0.1f, 0.1f, 0.45f, 1};

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FW_SKIP_WITHOUT_GL();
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

        // The UI: a root at the design resolution, one canvas, a yellow panel near the top with
        // a dark text across it.
        SceneObject* root = engine.scene().CreateObject("UIRoot");
        root->AddComponent<RectTransform>();
        root->AddComponent<UIRoot>();
        SceneObject* canvas = Element("NormalPanel", root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        canvas->AddComponent<Canvas>();
        SceneObject* panel =
            Element("panel", canvas->transform(), {0.5f, 1}, {0.5f, 1}, {0, -200}, {500, 160});
        panel->AddComponent<fw::Image>()->SetColor(kPanel);
        SceneObject* label = Element("label", panel->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* text = label->AddComponent<Text>();
        text->SetText("FLATWALK");
        text->SetFontSize(72);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(kInk);
    }

    SceneObject* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 pos, Vector2 size) {
        SceneObject* o = engine.scene().CreateObject(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchorMin(anchorMin);
        r->SetAnchorMax(anchorMax);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
        return o;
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

bool Near(Bitmap::Pixel p, const Color& c, int tolerance) {
    auto d = [&](uint8_t v, float f) { return std::abs(int(v) - int(f * 255)); };
    return d(p.r, c.r) <= tolerance && d(p.g, c.g) <= tolerance && d(p.b, c.b) <= tolerance;
}

}  // namespace

TEST_F(ScreenshotTest, FixtureSceneShowsClearColourBoxFloorPanelAndText) {
    const std::string path = (std::filesystem::path(FLATWALK_BINARY_DIR) / "render_fixture.png").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveScreenshot(engine, path, kW, kH));
    const Bitmap img = LoadBitmap(path);
    ASSERT_TRUE(img.valid());
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);

    EXPECT_TRUE(Near(img.At(2, 2), kSky, 2)) << "top-left corner is the camera's clear colour";

    int bx, by;
    Project({2, 0.5f, 0}, bx, by);
    EXPECT_GT(bx, kW / 2 + 100) << "+x is to the right of the diagonal view";
    const Bitmap::Pixel centre = img.At(bx, by);
    // Lit red: red dominates, green and blue stay low.
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 80);
    EXPECT_LT(centre.b, 80);

    int fx, fy;
    Project({4, 0, -3}, fx, fy);
    const Bitmap::Pixel floor = img.At(fx, fy);
    EXPECT_FALSE(Near(floor, kSky, 10)) << "the floor covers the ground plane";
    EXPECT_NEAR(int(floor.r), int(floor.b), 40) << "the floor is grey";

    // The panel spans x 125..625 and y 120..280 from the top (its centre 200 below the top edge);
    // the text fills its middle with ink and leaves the panel's corners yellow.
    EXPECT_TRUE(Near(img.At(130, 125), kPanel, 3)) << "panel corner";
    EXPECT_TRUE(Near(img.At(620, 275), kPanel, 3)) << "panel corner";
    int ink = 0, inkOutside = 0;
    for (int y = 120; y < 280; ++y)
        for (int x = 125; x < 625; ++x) ink += Near(img.At(x, y), kInk, 40);
    for (int y = 300; y < 400; ++y)
        for (int x = 125; x < 625; ++x) inkOutside += Near(img.At(x, y), kInk, 40);
    EXPECT_GT(ink, 3000) << "text pixels inside the panel";
    EXPECT_EQ(inkOutside, 0) << "no text pixels below it";
}

TEST_F(ScreenshotTest, PreparingThePipelineStatesLeavesTheNextFrameAsItWouldHaveBeen) {
    auto window = Window::Create(WindowMode::Offscreen, 16, 16);
    ASSERT_NE(window, nullptr);
    Renderer& r = engine.Service<Renderer>();
    ASSERT_TRUE(r.Start());
    const Bitmap before = r.Capture(kW, kH);
    const RenderCounters drawn = r.counters();
    r.PrepareStates();
    EXPECT_EQ(r.counters().drawCalls, drawn.drawCalls) << "the prepared states count as no draws";
    const Bitmap after = r.Capture(kW, kH);
    ASSERT_TRUE(before.valid() && after.valid());
    EXPECT_TRUE(before.rgba == after.rgba) << "a state set for preparing leaked into the frame";
}

TEST_F(ScreenshotTest, AFontReadBeforeStartDrawsTheTextsAStartAloneDraws) {
    auto window = Window::Create(WindowMode::Offscreen, 16, 16);
    ASSERT_NE(window, nullptr);
    Renderer& r = engine.Service<Renderer>();
    r.LoadFont();
    ASSERT_TRUE(r.Start());
    const Bitmap readEarly = r.Capture(kW, kH);
    // A second start reads the font again: the one read early was used up by the first.
    r.Stop();
    ASSERT_TRUE(r.Start());
    const Bitmap readByStart = r.Capture(kW, kH);
    ASSERT_TRUE(readEarly.valid() && readByStart.valid());
    int ink = 0;  // the label across the panel (x 125..625, y 120..280 from the top)
    for (int y = 120; y < 280; ++y)
        for (int x = 125; x < 625; ++x) ink += Near(readEarly.At(x, y), kInk, 40);
    EXPECT_GT(ink, 3000) << "the font read early draws the label";
    EXPECT_TRUE(readEarly.rgba == readByStart.rgba) << "the texts differ";
}

TEST_F(ScreenshotTest, TheFileWrittenStripByStripHoldsExactlyTheCapturedFrame) {
    auto window = Window::Create(WindowMode::Offscreen, 16, 16);
    ASSERT_NE(window, nullptr);
    Renderer& r = engine.Service<Renderer>();
    ASSERT_TRUE(r.Start());
    const Bitmap whole = r.Capture(kW, kH);  // one read of the whole frame
    const std::string path = (std::filesystem::path(FLATWALK_BINARY_DIR) / "render_strips.png").string();
    ASSERT_TRUE(SaveScreenshot(engine, path, kW, kH));  // the running renderer, read in strips
    const Bitmap file = LoadBitmap(path);
    ASSERT_TRUE(whole.valid() && file.valid());
    EXPECT_TRUE(file.rgba == whole.rgba) << "a strip landed in the wrong rows or upside down";
}

TEST_F(ScreenshotTest, AScaledViewIsStretchedOverTheFrameUnderAFullResolutionHud) {
    auto window = Window::Create(WindowMode::Offscreen, 16, 16);
    ASSERT_NE(window, nullptr);
    Renderer& r = engine.Service<Renderer>();
    ASSERT_TRUE(r.Start());
    const Bitmap full = r.Capture(kW, kH);
    r.settings().renderScale = 0.6f;
    const Bitmap scaled = r.Capture(kW, kH);
    ASSERT_TRUE(full.valid() && scaled.valid());
    EXPECT_NE(full.rgba, scaled.rgba) << "the 3D view was drawn at another resolution";

    int bx, by;
    Project({2, 0.5f, 0}, bx, by);
    EXPECT_GT(scaled.At(bx, by).r, 120) << "the box stays where it was, across the whole frame";
    EXPECT_LT(scaled.At(bx, by).g, 80);
    EXPECT_TRUE(Near(scaled.At(2, 2), kSky, 2));
    const Bitmap::Pixel corner = full.At(kW - 3, kH - 3), stretched = scaled.At(kW - 3, kH - 3);
    EXPECT_TRUE(Near(stretched, {corner.r / 255.0f, corner.g / 255.0f, corner.b / 255.0f, 1}, 12))
        << "the view reaches the far corner";
    // The HUD is drawn at full resolution after the stretch: its pixels are the same as before.
    int differ = 0;
    for (int y = 120; y < 280; ++y)
        for (int x = 125; x < 625; ++x) {
            const Bitmap::Pixel a = full.At(x, y), b = scaled.At(x, y);
            differ += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differ, 0) << "HUD pixels changed with the render scale";
}

TEST_F(ScreenshotTest, PlaneRevealIsDarkBelowItsHeightAndBodiesGetBlobShadows) {
    auto window = Window::Create(WindowMode::Offscreen, 16, 16);
    ASSERT_NE(window, nullptr);
    Renderer& r = engine.Service<Renderer>();
    ASSERT_TRUE(r.Start());

    // A 2-unit pillar whose material divides it at height 0 of its own space (world y = 1).
    Material* reveal = engine.Service<MaterialLibrary>().Add("Reveal");
    reveal->SetShader(Material::Shader::PlaneReveal);
    reveal->SetDarkColor({0.1f, 0.1f, 0.1f, 1});
    reveal->SetVector("_PlanePosition", {0, 0, 0, 0});
    SceneObject* pillar = engine.scene().CreateObject("pillar");
    pillar->transform()->SetPosition({-2, 1, 0});
    auto* pm = pillar->AddComponent<MeshRenderer>();
    pm->size = {1, 2, 1};
    pm->color = {0.2f, 0.8f, 0.2f, 1};
    pm->material = "Reveal";

    // A ball with a body, 2.5 units above the floor.
    SceneObject* ball = engine.scene().CreateObject("ball");
    ball->transform()->SetPosition({2, 2.5f, -1});
    ball->AddComponent<MeshRenderer>()->shape = MeshShape::Sphere;
    ball->AddComponent<Rigidbody>();

    const Bitmap img = r.Capture(kW, kH);
    ASSERT_TRUE(img.valid());
    EXPECT_EQ(r.counters().shadows, 1) << "only the body casts a blob shadow";
    int x, y;
    Project({-2.5f, 0.5f, 0}, x, y);
    const Bitmap::Pixel below = img.At(x, y);
    Project({-2.5f, 1.5f, 0}, x, y);
    const Bitmap::Pixel above = img.At(x, y);
    EXPECT_LT(below.g, 60) << "dark below the plane";
    EXPECT_GT(above.g, 120) << "in colour above it";
    EXPECT_LT(above.r, 100);

    // Moving the plane up (as the level end window does) darkens the upper part too.
    reveal->SetVector("_PlanePosition", {0, 0.9f, 0, 0});
    const Bitmap higher = r.Capture(kW, kH);
    EXPECT_LT(higher.At(x, y).g, 60);

    Project({2, 0, -1}, x, y);
    const Bitmap::Pixel shadow = img.At(x, y);
    Project({0.5f, 0, -2.5f}, x, y);
    const Bitmap::Pixel open = img.At(x, y);
    EXPECT_LT(int(shadow.r) + shadow.g + shadow.b, int(open.r) + open.g + open.b - 30)
        << "the floor under the ball is darker than beside it";
}

TEST_F(ScreenshotTest, AnimatorStatesPoseTheModelThroughThePoseTable) {
    auto window = Window::Create(WindowMode::Offscreen, 16, 16);
    ASSERT_NE(window, nullptr);
    Renderer& r = engine.Service<Renderer>();
    ASSERT_TRUE(r.Start());
    SceneObject* model = engine.scene().CreateObject("model");
    model->transform()->SetPosition({-2, 0, 0});
    auto* mm = model->AddComponent<MeshRenderer>();
    mm->size = {0.6f, 2, 0.6f};
    mm->center = {0, 1, 0};
    mm->color = {0.2f, 0.2f, 0.9f, 1};
    auto* anim = model->AddComponent<Animator>();
    anim->SetController(AnimatorController::FromJson(nlohmann::json::parse(R"({"layers": [{"name": "Base",
        "states": [{"name": "On"}, {"name": "Off"}, {"name": "death", "length": 0.5}]}]})"),
                                                     "test"));

    int x, y;
    Project({-2, 1.6f, 0}, x, y);  // the upper part of the standing model
    // The model is blue; the floor behind it is grey.
    auto blueness = [&](const Bitmap& img) { return int(img.At(x, y).b) - int(img.At(x, y).r); };
    EXPECT_GT(blueness(r.Capture(kW, kH)), 80) << "standing in state On";
    const int shown = r.counters().meshes;

    anim->Play("Off", 0, 0);
    r.Capture(kW, kH);
    EXPECT_EQ(r.counters().meshes, shown - 1) << "state Off hides the model";

    anim->Play("death", 0, 1.0f);  // the end of the fall: lying on the floor
    EXPECT_LT(blueness(r.Capture(kW, kH)), 40) << "fallen over, nothing stands there";
}

#ifdef FLATWALK_HAVE_ZLIB
/// Whether the PNG file's IDAT chunks join into a zlib stream that inflates to exactly `bytes`
/// bytes with a matching Adler-32 (zlib checks the sum; stb_image does not).
bool ZlibStreamChecks(const std::string& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string stream;
    for (size_t at = 8; at + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
        const size_t size = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
        if (file.compare(at + 4, 4, "IDAT") == 0) stream += file.substr(at + 8, size);
        at += 12 + size;
    }
    std::vector<Bytef> out(bytes + 1);
    uLongf outSize = uLongf(out.size());
    return uncompress(out.data(), &outSize, reinterpret_cast<const Bytef*>(stream.data()),
                      uLong(stream.size())) == Z_OK &&
           outSize == bytes;
}
#endif

TEST(PngTest, EveryPixelSurvivesInEitherRowOrder) {
    // A small image, and a tall one that is deflated in several bands: noise (stored almost
    // literally), flat runs (long matches) and rows equal to the row above, across band edges.
    auto make = [](int w, int h) {
        Bitmap img;
        img.width = w;
        img.height = h;
        for (int i = 0; i < w * h * 4; ++i) {
            const int y = i / (w * 4);
            img.rgba.push_back(y % 3 == 0   ? uint8_t(i * 37 + (i >> 3))
                               : y % 3 == 1 ? uint8_t(y)
                                            : img.rgba[size_t(i - w * 4)]);
        }
        return img;
    };
    const auto dir = std::filesystem::path(FLATWALK_BINARY_DIR);
    for (const Bitmap& img : {make(7, 5), make(61, 517)}) {
        Bitmap upsideDown = img;
        upsideDown.FlipRows();
        struct Case {
            const Bitmap& pixels;
            RowOrder order;
            const char* file;
        };
        for (const Case& c : {Case{img, RowOrder::TopFirst, "png_top.png"},
                              Case{upsideDown, RowOrder::BottomFirst, "png_bottom.png"}}) {
            const std::string path = (dir / c.file).string();
            ASSERT_TRUE(WritePng(path, c.pixels, c.order));
            const Bitmap back = LoadBitmap(path);
            EXPECT_EQ(back.width, img.width);
            EXPECT_EQ(back.height, img.height);
            EXPECT_EQ(back.rgba, img.rgba) << c.file << " " << img.width << " x " << img.height;
#ifdef FLATWALK_HAVE_ZLIB
            EXPECT_TRUE(ZlibStreamChecks(path, size_t(img.height) * (img.width * 4 + 1))) << c.file;
#endif
        }
    }
    const Bitmap img = make(7, 5);
    LogCapture log;
    EXPECT_FALSE(WritePng((dir / "no_such_dir" / "x.png").string(), img));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be written"));
}

TEST(PngTest, APictureLeftShortOrOverfilledLeavesNoFile) {
    const std::string path = (std::filesystem::path(FLATWALK_BINARY_DIR) / "png_short.png").string();
    const std::vector<uint8_t> row(4 * 4, 200);
    for (const int rows : {2, 4}) {  // of a 3-row picture
        PngWriter png;
        ASSERT_TRUE(png.Open(path, 4, 3));
        bool added = true;
        for (int i = 0; i < rows; ++i) added = png.AddRows(row.data(), 1, 0) && added;
        EXPECT_EQ(added, rows <= 3);
        LogCapture log;
        EXPECT_FALSE(png.Finish()) << rows << " rows";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be written"));
        EXPECT_FALSE(std::filesystem::exists(path)) << "half a picture was left behind";
    }
}
