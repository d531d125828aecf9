// The HUD on any screen: at phone, tablet, landscape and tiny sizes every control that is shown
// lies inside the screen and none covers the stick.
#include <algorithm>

#include "engine/ui/UIRoot.h"
#include "game/levels/GuildMgr.h"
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
