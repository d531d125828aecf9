// The UI pass: canvas and sibling order, group alpha, fills, vector sprites and a 3D model placed
// under a UI element, read back from an offscreen capture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "tests/engine/render/NeedsGl.h"

using namespace fw;

namespace {

constexpr int kW = 750, kH = 1334;
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

class UiPassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FW_SKIP_WITHOUT_GL();
        window = Window::Create(WindowMode::Offscreen, 16, 16);
        ASSERT_NE(window, nullptr);
        // Its own content has no font: texts use the game's.
        engine.Service<Renderer>().settings().fontPath = FLATWALK_CONTENT_DIR "/Font/ui.font";
        ASSERT_TRUE(engine.Service<Renderer>().Start());
        clear = engine.Service<Renderer>().settings().clearColor;
        SceneObject* root = engine.scene().CreateObject("UIRoot");
        root->AddComponent<RectTransform>();
        root->AddComponent<UIRoot>();
        rootT = root->transform();
    }
    SceneObject* Canvas_(const char* name, int order) {
        SceneObject* c = Rect(name, rootT, {0, 0}, {0, 0});
        auto* r = c->GetComponent<RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({1, 1});
        r->SetSizeDelta({0, 0});
        r->SetAnchoredPosition({0, 0});
        c->AddComponent<Canvas>()->SetSortingOrder(order);
        return c;
    }
    /// An element with its lower-left corner at `pos` canvas units from the canvas's lower left.
    SceneObject* Rect(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
        SceneObject* o = engine.scene().CreateObject(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
        return o;
    }
    Image* Img(const char* name, Transform* parent, Vector2 pos, Vector2 size, Color c) {
        auto* i = Rect(name, parent, pos, size)->AddComponent<Image>();
        i->SetColor(c);
        return i;
    }
    /// A 100 x 100 world canvas scaled to one world unit, standing at (1, 1, 1) and facing the
    /// default camera.
    SceneObject* WorldCanvas() {
        SceneObject* holder = engine.scene().CreateObject("Char");
        holder->transform()->SetPosition({1, 1, 1});
        SceneObject* c = engine.scene().CreateObject("Canvas", holder->transform());
        c->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
        c->AddComponent<Canvas>()->SetRenderMode(CanvasRenderMode::World);
        c->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        c->transform()->SetRotation(Quaternion::LookRotation({7, -14, 7}));
        return c;
    }
    /// The captured pixel at canvas point (x, y) from the lower left (the canvas is the screen).
    Bitmap::Pixel At(const Bitmap& img, int x, int y) const { return img.At(x, kH - 1 - y); }

    // A small content folder of its own: a vector-drawn coin in the atlas group "Vector".
    Engine engine{FLATWALK_SOURCE_DIR "/tests/engine/render/content"};
    std::unique_ptr<Window> window;
    Transform* rootT = nullptr;
    Color clear;
};

bool Near(Bitmap::Pixel p, const Color& c, int tol = 3) {
    auto d = [&](uint8_t v, float f) { return std::abs(int(v) - int(f * 255 + 0.5f)); };
    return d(p.r, c.r) <= tol && d(p.g, c.g) <= tol && d(p.b, c.b) <= tol;
}

}  // namespace

TEST_F(UiPassTest, CanvasOrderThenSiblingOrderDecideWhatIsOnTop) {
    // Made first but sorted higher: drawn last.
    SceneObject* top = Canvas_("top", 10);
    SceneObject* bottom = Canvas_("bottom", 0);
    Img("green", top->transform(), {150, 100}, {200, 100}, kGreen);
    Img("red", bottom->transform(), {50, 100}, {200, 100}, kRed);
    Image* blue = Img("blue", bottom->transform(), {50, 300}, {200, 100}, kBlue);
    Img("white", bottom->transform(), {150, 300}, {200, 100}, kWhite);
    blue->transform()->SetAsLastSibling();  // now after white: on top of it

    const Bitmap img = engine.Service<Renderer>().Capture(kW, kH);
    EXPECT_TRUE(Near(At(img, 100, 150), kRed));
    EXPECT_TRUE(Near(At(img, 200, 150), kGreen)) << "the higher canvas covers the lower";
    EXPECT_TRUE(Near(At(img, 300, 150), kGreen));
    EXPECT_TRUE(Near(At(img, 200, 350), kBlue)) << "the last sibling covers the earlier";
    EXPECT_TRUE(Near(At(img, 300, 350), kWhite));
    EXPECT_TRUE(Near(At(img, 600, 600), clear));
}

TEST_F(UiPassTest, StackedShadesAreDrawnAsOneAndLookAsTwo) {
    // A red half under two translucent full-screen shades (a window's mask, then its own shade):
    // they cost one quad, and every pixel is what blending them one after the other gives.
    SceneObject* c = Canvas_("window", 0);
    Img("red", c->transform(), {0, 0}, {kW / 2, kH}, kRed);
    const Color mask{0, 0, 0, 160 / 255.0f}, shade{14 / 255.0f, 21 / 255.0f, 48 / 255.0f, 192 / 255.0f};
    Img("mask", c->transform(), {0, 0}, {kW, kH}, mask);
    Img("shade", c->transform(), {0, 0}, {kW, kH}, shade);

    Renderer& r = engine.Service<Renderer>();
    const Bitmap img = r.Capture(kW, kH);
    EXPECT_EQ(r.counters().uiQuads, 2) << "the shade is folded into the mask";
    auto twice = [&](const Color& under) {
        auto blend = [](float dst, float src, float a) { return std::round(src * 255 * a + dst * (1 - a)); };
        auto channel = [&](float u, float m, float s) {
            return blend(blend(std::round(u * 255), m, mask.a), s, shade.a) / 255;
        };
        return Color{channel(under.r, mask.r, shade.r), channel(under.g, mask.g, shade.g),
                     channel(under.b, mask.b, shade.b), 1};
    };
    EXPECT_TRUE(Near(At(img, 100, 600), twice(kRed), 2));
    EXPECT_TRUE(Near(At(img, 600, 600), twice(clear), 2));
}

TEST_F(UiPassTest, AFullScreenShadeMixedIntoWhatIsUnderItLooksAsItBlendedOver) {
    // Under the shade: the clear colour, a box in the scene, a green world canvas, a red image, a
    // UI model and a translucent sprite-less image; over it a blue image.
    SceneObject* box = engine.scene().CreateObject("box");
    box->AddComponent<MeshRenderer>()->color = {0.9f, 0.8f, 0.2f, 1};
    Img("fill", WorldCanvas()->transform(), {0, 0}, {100, 100}, kGreen);

    SceneObject* c = Canvas_("window", 0);
    Img("red", c->transform(), {0, 0}, {kW / 2, 300}, kRed);
    Img("veil", c->transform(), {0, 300}, {kW, 100}, {1, 1, 1, 0.4f});
    SceneObject* model = engine.scene().CreateObject(
        "Skin_01", Rect("Char", c->transform(), {600, 150}, {200, 200})->transform());
    model->transform()->SetLocalScale({100, 100, 100});
    model->transform()->SetLocalEulerAngles({20, 30, 0});
    model->AddComponent<MeshRenderer>()->color = {0.9f, 0.3f, 0.1f, 1};
    Image* shade =
        Img("shade", c->transform(), {0, 0}, {kW, kH}, {14 / 255.0f, 21 / 255.0f, 48 / 255.0f, 0.75f});
    Img("blue", c->transform(), {100, 1000}, {200, 200}, kBlue);

    Renderer& r = engine.Service<Renderer>();
    const Bitmap folded = r.Capture(kW, kH);
    EXPECT_EQ(r.counters().foldedShades, 1);
    r.settings().foldFullScreenShade = false;
    const Bitmap blended = r.Capture(kW, kH);
    EXPECT_EQ(r.counters().foldedShades, 0);
    ASSERT_EQ(folded.rgba.size(), blended.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < folded.rgba.size(); ++i)
        worst = std::max(worst, std::abs(folded.rgba[i] - blended.rgba[i]));
    EXPECT_LE(worst, 2) << "every pixel, alpha too, within rounding of the shade blended over";
    EXPECT_TRUE(Near(At(folded, 200, 1100), kBlue)) << "what lies over the shade is not mixed";
    EXPECT_FALSE(Near(At(folded, 100, 100), kRed, 40)) << "the red image is under the shade";
    int green = 0;
    for (int y = 0; y < kH; ++y) green += At(blended, kW / 2, y).g > 60 && At(blended, kW / 2, y).r < 40;
    EXPECT_GT(green, 40) << "the world canvas shows, shaded";

    // A shade that leaves one row uncovered is drawn as it is.
    r.settings().foldFullScreenShade = true;
    shade->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({kW, kH - 1});
    r.Capture(kW, kH);
    EXPECT_EQ(r.counters().foldedShades, 0);
}

TEST_F(UiPassTest, GroupAlphaFillsAndVectorSpritesShowAsAsked) {
    SceneObject* c = Canvas_("NormalPanel", 0);
    // Half transparent white over the clear colour, through a group of 0.5 on its parent.
    SceneObject* faded = Rect("faded", c->transform(), {0, 0}, {750, 1334});
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Img("ghost", faded->transform(), {50, 50}, {100, 100}, kWhite);
    // A quarter radial fill from the bottom, clockwise: the lower-left quadrant of its rect.
    Image* ring = Img("ring", c->transform(), {300, 50}, {200, 200}, kRed);
    ring->SetType(Image::Type::Filled);
    ring->SetFillMethod(Image::FillMethod::Radial360);
    ring->SetFillAmount(0.25f);
    // A horizontal fill of 30 % from the left.
    Image* bar = Img("bar", c->transform(), {50, 400}, {600, 40}, kGreen);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.3f);
    // The fixture's vector coin, tinted white: its gold face in the middle.
    Image* coin = Img("coin", c->transform(), {300, 600}, {128, 128}, kWhite);
    coin->SetSprite(Sprites::Load("Vector", "coin"));
    ASSERT_NE(coin->sprite(), nullptr);

    const Bitmap img = engine.Service<Renderer>().Capture(kW, kH);
    const Color half{(1 + clear.r) * 0.5f, (1 + clear.g) * 0.5f, (1 + clear.b) * 0.5f, 1};
    EXPECT_TRUE(Near(At(img, 100, 100), half, 4)) << "group alpha blends half of the white in";
    EXPECT_TRUE(Near(At(img, 340, 90), kRed)) << "lower-left quadrant filled";
    EXPECT_TRUE(Near(At(img, 460, 90), clear)) << "lower-right quadrant empty";
    EXPECT_TRUE(Near(At(img, 460, 210), clear)) << "upper-right quadrant empty";
    EXPECT_TRUE(Near(At(img, 200, 420), kGreen));
    EXPECT_TRUE(Near(At(img, 260, 420), clear)) << "the bar ends at 30 %";
    EXPECT_TRUE(Near(At(img, 364, 664), {0xF2 / 255.0f, 0xC9 / 255.0f, 0x4C / 255.0f, 1}, 6)) << "coin face";
    EXPECT_TRUE(Near(At(img, 302, 602), clear, 6)) << "outside the coin's circle the sprite is clear";
}

TEST_F(UiPassTest, AModelUnderAUiElementIsDrawnAtItsRect) {
    SceneObject* c = Canvas_("NormalPanel", 0);
    SceneObject* holder = Rect("Char", c->transform(), {500, 900}, {200, 200});
    holder->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    holder->GetComponent<RectTransform>()->SetAnchoredPosition({500, 900});
    // A plain object (no RectTransform) under the element: a 3D model, one unit = 100 canvas units.
    SceneObject* model = engine.scene().CreateObject("Skin_01", holder->transform());
    model->transform()->SetLocalScale({100, 100, 100});
    model->transform()->SetLocalEulerAngles({20, 30, 0});
    model->AddComponent<MeshRenderer>()->color = {0.9f, 0.3f, 0.1f, 1};

    Renderer& r = engine.Service<Renderer>();
    const Bitmap img = r.Capture(kW, kH);
    EXPECT_EQ(r.counters().uiMeshes, 1);
    EXPECT_EQ(r.counters().meshes, 0) << "not drawn in the scene pass";
    const Bitmap::Pixel centre = At(img, 500, 900);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.b, 80);
    EXPECT_TRUE(Near(At(img, 500, 1000), clear)) << "a 100-unit cube stays inside its 200-unit rect";
}

TEST_F(UiPassTest, AModelUnderAnOpaqueTwinIsNotDrawnAndTheFrameIsUnchanged) {
    // Two cubes at one rect, the later one blue; it hides the earlier one wholly unless it is
    // moved, turned or translucent.
    SceneObject* c = Canvas_("NormalPanel", 0);
    auto cube = [&](const char* name, Color colour) {
        SceneObject* holder = Rect(name, c->transform(), {500, 900}, {200, 200});
        holder->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
        holder->GetComponent<RectTransform>()->SetAnchoredPosition({500, 900});
        SceneObject* model = engine.scene().CreateObject("Skin_01", holder->transform());
        model->transform()->SetLocalScale({100, 100, 100});
        model->transform()->SetLocalEulerAngles({20, 30, 0});
        model->AddComponent<MeshRenderer>()->color = colour;
        return model;
    };
    SceneObject* under = cube("Char", {0.9f, 0.3f, 0.1f, 1});
    SceneObject* over = cube("CharMask", {0.1f, 0.3f, 0.9f, 1});
    Renderer& r = engine.Service<Renderer>();
    const Bitmap both = r.Capture(kW, kH);
    const int calls = r.counters().drawCalls;
    under->SetActive(false);
    const Bitmap alone = r.Capture(kW, kH);
    EXPECT_EQ(both.rgba, alone.rgba) << "the twin underneath adds nothing";
    EXPECT_EQ(calls, r.counters().drawCalls) << "and is not drawn";
    under->SetActive(true);

    struct Case {
        const char* what;
        void (*change)(SceneObject* over);
    };
    const Case drawn[] = {
        {"moved by a pixel's worth",
         [](SceneObject* o) {
             o->transform()->SetLocalPosition({0.01f, 0, 0});
         }},
        {"turned",
         [](SceneObject* o) {
             o->transform()->SetLocalEulerAngles({20, 31, 0});
         }},
        {"translucent", [](SceneObject* o) { o->GetComponent<MeshRenderer>()->color.a = 0.5f; }},
    };
    for (const Case& k : drawn) {
        SCOPED_TRACE(k.what);
        over->transform()->SetLocalPosition({0, 0, 0});
        over->transform()->SetLocalEulerAngles({20, 30, 0});
        over->GetComponent<MeshRenderer>()->color.a = 1;
        k.change(over);
        r.Capture(kW, kH);
        EXPECT_GT(r.counters().drawCalls, calls) << "both are drawn";
    }
}

TEST_F(UiPassTest, AWorldCanvasIsDrawnInTheSceneAtItsTransform) {
    // A 100 x 100 image filling the world canvas.
    SceneObject* c = WorldCanvas();
    SceneObject* fill = engine.scene().CreateObject("fill", c->transform());
    auto* r = fill->AddComponent<RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetSizeDelta({0, 0});
    fill->AddComponent<Image>()->SetColor(kGreen);

    const Bitmap img = engine.Service<Renderer>().Capture(kW, kH);
    // The default camera looks at the origin along the diagonal: (1, 1, 1) is straight above the
    // screen's centre line.
    int greenColumn = 0;
    for (int y = 0; y < kH; ++y) greenColumn += Near(img.At(kW / 2, y), kGreen);
    EXPECT_GT(greenColumn, 40) << "the world canvas shows on the centre line";
    EXPECT_TRUE(Near(img.At(kW / 2, kH / 2), clear)) << "but not at the origin";
}
