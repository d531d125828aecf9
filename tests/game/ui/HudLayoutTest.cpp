// The HUD on any screen: at phone, tablet, landscape and tiny sizes every control that is shown
// lies inside the screen and none covers the stick, both as laid out and as drawn over a level.
#include <algorithm>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRoot.h"
#include "game/levels/GuildMgr.h"
#include "tests/engine/render/NeedsGl.h"
#include "tests/game/frame/GameFixture.h"
#include "tests/game/ui/HudTestFixture.h"

namespace {

struct ScreenRect {
    float x0, y0, x1, y1;
    bool Inside(float w, float h) const {
        return x0 >= -0.5f && y0 >= -0.5f && x1 <= w + 0.5f && y1 <= h + 0.5f;
    }
    bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Every control the HUD can show at once (with the stick's ring, "Root/Joystick/BG").
const char* const kControls[] = {"Root/bgCoin",     "Root/bgTime",     "Root/txtLevel",
                                 "Root/btnNext",    "Root/btnRestart", "Root/btnSkin",
                                 "Root/btnSetting", "Root/btnLayDown", "Root/hint"};

class HudLayoutTest : public hudtest::HudTest {
  protected:
    ScreenRect RectOf(const std::string& path) {
        auto* rt =
            MainWindow::Instance()->transform()->Find(path)->gameObject()->GetComponent<fw::RectTransform>();
        fw::Vector3 c[4];
        rt->GetWorldCorners(c);
        ScreenRect r{c[0].x, c[0].y, c[0].x, c[0].y};
        for (const auto& p : c) {
            r.x0 = std::min(r.x0, p.x);
            r.y0 = std::min(r.y0, p.y);
            r.x1 = std::max(r.x1, p.x);
            r.y1 = std::max(r.y1, p.y);
        }
        return r;
    }
};

TEST_F(HudLayoutTest, EveryControlIsOnScreenAndClearOfTheStickAtAnySize) {
    // Every control the HUD can show at once: the guide finished, the skin button earned, an
    // item carried and double speed running.
    LocalSave::SetInt(SaveKey::Guild, 1);
    GuildMgr::Instance().InitGuild();
    LocalSave::SetInt(SaveKey::CUR_MAX_LEVELSKIN, 5);
    MainWindow* hud = Open();
    for (const fw::Vector2 screen : {fw::Vector2{390, 844}, fw::Vector2{430, 932}, fw::Vector2{768, 1024},
                                     fw::Vector2{1280, 720}, fw::Vector2{300, 300}, fw::Vector2{750, 1334}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        engine().SetScreenSize(screen);
        hud->ShowLayDown();
        hud->speedCountDownTran->gameObject()->SetActive(true);
        Frames(1);
        const ScreenRect stick = RectOf("Root/Joystick/BG");
        EXPECT_TRUE(stick.Inside(screen.x, screen.y));
        // The stick keeps a size a thumb can use: at least a seventh of the shorter side.
        EXPECT_GE(stick.x1 - stick.x0, std::min(screen.x, screen.y) / 7);
        std::vector<ScreenRect> shown;
        for (const char* c : kControls) {
            SCOPED_TRACE(c);
            ASSERT_TRUE(hud->transform()->Find(c)->gameObject()->activeInHierarchy());
            const ScreenRect r = RectOf(c);
            EXPECT_TRUE(r.Inside(screen.x, screen.y)) << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1;
            EXPECT_FALSE(r.Overlaps(stick));
            for (const ScreenRect& o : shown) EXPECT_FALSE(r.Overlaps(o)) << "overlaps an earlier control";
            shown.push_back(r);
        }
    }
}

TEST_F(HudLayoutTest, OnAPhoneWithANotchEveryControlStaysInsideTheSafeArea) {
    LocalSave::SetInt(SaveKey::Guild, 1);
    GuildMgr::Instance().InitGuild();
    LocalSave::SetInt(SaveKey::CUR_MAX_LEVELSKIN, 5);
    MainWindow* hud = Open();
    struct Phone {
        fw::Vector2 screen;
        fw::SafeInsets in;
    } phones[] = {
        {{390, 844}, {0, 47, 0, 34}},   // upright: the notch at the top, the home bar below
        {{844, 390}, {47, 0, 47, 21}},  // on its side: the notch on the left or right
        {{300, 300}, {20, 20, 20, 20}},
    };
    for (const Phone& p : phones) {
        SCOPED_TRACE(std::to_string(int(p.screen.x)) + "x" + std::to_string(int(p.screen.y)));
        engine().SetScreenSize(p.screen);
        engine().SetSafeInsets(p.in);
        hud->ShowLayDown();
        hud->speedCountDownTran->gameObject()->SetActive(true);
        Frames(2);
        std::vector<std::string> paths(std::begin(kControls), std::end(kControls));
        paths.push_back("Root/Joystick/BG");
        for (const std::string& c : paths) {
            SCOPED_TRACE(c);
            const ScreenRect r = RectOf(c);
            EXPECT_GE(r.x0, p.in.left - 0.5f);
            EXPECT_LE(r.x1, p.screen.x - p.in.right + 0.5f);
            EXPECT_GE(r.y0, p.in.bottom - 0.5f);
            EXPECT_LE(r.y1, p.screen.y - p.in.top + 0.5f);
        }
    }
    // A desktop window has none: the HUD's root fills the screen again.
    engine().SetSafeInsets({});
    engine().SetScreenSize({750, 1334});
    Frames(2);
    const ScreenRect root = RectOf("Root");
    EXPECT_NEAR(root.x0, 0, 0.5f);
    EXPECT_NEAR(root.y1, 1334, 0.5f);
}

// The HUD as drawn: the pixels a control owns are those that change when only it is hidden, so a
// control drawn away from its rectangle, clipped by the screen's edge or over the stick shows
// here even when its layout rectangle looks right.
class HudPixelsTest : public GameFixture {
  protected:
    /// Where two pictures of the same size differ: a box in picture pixels (top row 0) and the
    /// count of differing pixels.
    struct Changed {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; empty while x1 < x0
        int count = 0;
        bool Overlaps(const Changed& o) const {
            return count > 0 && o.count > 0 && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
        }
    };
    static Changed Diff(const fw::Bitmap& a, const fw::Bitmap& b) {
        constexpr int kTolerance = 6;  // per channel: the same draw repeated is exact
        Changed c;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const fw::Bitmap::Pixel p = a.At(x, y), q = b.At(x, y);
                if (std::abs(p.r - q.r) <= kTolerance && std::abs(p.g - q.g) <= kTolerance &&
                    std::abs(p.b - q.b) <= kTolerance)
                    continue;
                ++c.count;
                c.x0 = std::min(c.x0, x);
                c.y0 = std::min(c.y0, y);
                c.x1 = std::max(c.x1, x);
                c.y1 = std::max(c.y1, y);
            }
        return c;
    }
    static std::string Describe(const Changed& c) {
        return std::to_string(c.count) + " px in " + std::to_string(c.x0) + "," + std::to_string(c.y0) +
               " - " + std::to_string(c.x1) + "," + std::to_string(c.y1);
    }
};

TEST_F(HudPixelsTest, EveryControlIsDrawnInsideTheScreenAndClearOfTheStickAtAnySize) {
    FW_SKIP_WITHOUT_GL();
    // The GL driver stays loaded until the process ends, so LeakSanitizer sees only our memory.
    fw::Window::KeepDriverLoaded(true);
    // A player past the guide, with the skin button earned, on level 2.
    LocalSave::SetInt(SaveKey::Guild, 1);
    LocalSave::SetInt(SaveKey::CUR_MAX_LEVELSKIN, 5);
    LocalSave::SetInt(SaveKey::SCENE_ID, 2);
    LocalSave::SetInt(SaveKey::CURSCENE_ID, 2);
    GameBoot::Start(engine, {});
    Frames(30);
    MainWindow* hud = MainWindow::Instance();
    ASSERT_NE(hud, nullptr);
    std::unique_ptr<fw::Window> window = fw::Window::Create(fw::WindowMode::Offscreen, 16, 16);
    ASSERT_NE(window, nullptr);
    fw::Renderer& renderer = engine.Service<fw::Renderer>();
    ASSERT_TRUE(renderer.Start());

    struct Size {
        int w, h;
    } sizes[] = {{390, 844}, {430, 932}, {768, 1024}, {1280, 720}, {300, 300}};
    for (const Size& s : sizes) {
        const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        engine.SetScreenSize({float(s.w), float(s.h)});
        Frames(2);
        // Every control the HUD can show at once: an item carried and double speed running. No
        // frame runs from here on (the character would take the lay-down button back), so only
        // what is hidden differs between the pictures.
        hud->ShowLayDown();
        hud->speedCountDownTran->gameObject()->SetActive(true);
        auto shoot = [&] { return renderer.Capture(s.w, s.h, fw::RowOrder::TopFirst); };
        const fw::Bitmap all = shoot();
        ASSERT_TRUE(all.valid());
        EXPECT_TRUE(fw::WritePng(
            (std::filesystem::path(FLATWALK_BINARY_DIR) / ("hud_" + name + ".png")).string(), all));
        ASSERT_EQ(Diff(all, shoot()).count, 0) << "the same frame drawn twice is the same picture";
        auto drawnArea = [&](const char* path) {
            fw::SceneObject* o = hud->transform()->Find(path)->gameObject();
            o->SetActive(false);
            const Changed c = Diff(all, shoot());
            o->SetActive(true);
            return c;
        };
        const Changed stick = drawnArea("Root/Joystick");
        ASSERT_GT(stick.count, 0) << "the stick is drawn";
        std::vector<Changed> shown;
        for (const char* c : kControls) {
            SCOPED_TRACE(c);
            ASSERT_TRUE(hud->transform()->Find(c)->gameObject()->activeInHierarchy());
            const Changed drawn = drawnArea(c);
            EXPECT_GT(drawn.count, 0) << "nothing of it is drawn on screen";
            // Cut by the screen's edge when it reaches the picture's border.
            EXPECT_TRUE(drawn.x0 > 0 && drawn.y0 > 0 && drawn.x1 < s.w - 1 && drawn.y1 < s.h - 1)
                << Describe(drawn);
            EXPECT_FALSE(drawn.Overlaps(stick)) << Describe(drawn) << " over the stick's " << Describe(stick);
            for (const Changed& o : shown)
                EXPECT_FALSE(drawn.Overlaps(o))
                    << Describe(drawn) << " over an earlier control's " << Describe(o);
            shown.push_back(drawn);
        }
    }
    renderer.Stop();
}

}  // namespace

// A press puts the stick under the finger on every screen the HUD is laid out for, including a
// window resized or turned after start-up and a root kept inside the safe area.
TEST_F(HudLayoutTest, APressPutsTheStickUnderTheFingerOnAnyScreen) {
    Open();
    struct Screen {
        fw::Vector2 size;
        fw::SafeInsets in;
    } screens[] = {
        {{750, 1334}, {}},
        {{390, 844}, {}},
        {{390, 844}, {0, 47, 0, 34}},
        {{844, 390}, {}},
        {{844, 390}, {47, 0, 47, 21}},
        {{1920, 1080}, {}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(int(s.size.x)) + "x" + std::to_string(int(s.size.y)) + " inset top " +
                     std::to_string(int(s.in.top)));
        engine().SetScreenSize(s.size);
        engine().SetSafeInsets(s.in);
        Frames(2);
        for (fw::Vector2 finger : {fw::Vector2{200, 150}, fw::Vector2{s.size.x - 120, 300}}) {
            Pointer(fw::PointerEvent::Kind::Down, finger);
            const fw::Vector2 stick = StickRest();
            EXPECT_NEAR(stick.x, finger.x, 0.5f);
            EXPECT_NEAR(stick.y, finger.y, 0.5f);
            Pointer(fw::PointerEvent::Kind::Up, finger);
        }
    }
}
