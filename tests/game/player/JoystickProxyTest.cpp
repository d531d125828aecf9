// The on-screen joystick: the stick vector, the knob's place, the stick's jump under the finger
// and its return, and a ring of no radius.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/PlayerComponents.h"
#include "game/frame/Singleton.h"
#include "game/player/JoystickProxy.h"

namespace {

class JoystickProxyTest : public ::testing::Test {
  protected:
    ~JoystickProxyTest() override { SingletonRegistry::DestroyAll(); }

    /// "Root/Joystick" with "BG" and a knob "center" of `knob` UI units, resting at (0, -400).
    /// The root covers a 750 x 1334 screen as the UI root lays it out: centred, one unit a pixel.
    JoystickProxy* Build(fw::Vector2 knob, float limitDir) {
        fw::Scene& s = engine.scene();
        fw::SceneObject* root = s.CreateObject("Root");
        root->AddComponent<fw::RectTransform>()->SetSizeDelta({750, 1334});
        root->transform()->SetPosition({375, 667, 0});
        fw::SceneObject* stick = s.CreateObject("Joystick", root->transform());
        auto* rt = stick->AddComponent<fw::RectTransform>();
        rt->SetSizeDelta({300, 300});
        rt->SetAnchoredPosition({0, -400});
        for (const char* name : {"BG", "center"}) {
            fw::SceneObject* c = s.CreateObject(name, stick->transform());
            c->AddComponent<fw::RectTransform>()->SetSizeDelta(name == std::string("BG") ? fw::Vector2{10, 10}
                                                                                         : knob);
            c->AddComponent<fw::Image>();
        }
        auto* j = stick->AddComponent<JoystickProxy>();
        j->limitDir = limitDir;
        j->InitCtrl();
        return j;
    }
    static fw::PointerEventData At(fw::Vector2 screen) {
        fw::PointerEventData d;
        d.position = screen;
        return d;
    }
    static fw::Vector3 Knob(JoystickProxy* j) { return j->rtCenter->transform()->localPosition(); }

    fw::Engine engine;
};

}  // namespace

TEST_F(JoystickProxyTest, StickVectorAndKnobFollowTheDragInsideTheRing) {
    struct Case {
        fw::Vector2 knobSize;
        float limitDir;
        fw::Vector2 offset;  // screen pixels from the press
        fw::Vector2 stick;
        fw::Vector2 knob;  // UI units from the root
    } cases[] = {
        // r = 100: a drag far outside the ring gives the unit vector, the knob on the ring's edge.
        {{100, 100}, 1, {1000, 0}, {1, 0}, {100, 0}},
        {{100, 100}, 1, {50, 0}, {0.5f, 0}, {50, 0}},
        {{100, 100}, 1, {30, -40}, {0.3f, -0.4f}, {30, -40}},
        {{100, 100}, 1, {-700, 700}, {-0.70711f, 0.70711f}, {-70.711f, 70.711f}},
        {{100, 100}, 1, {0, 0}, {0, 0}, {0, 0}},
        // r = 200 with a knob 100 wide and 60 tall: both axes travel by the width.
        {{100, 60}, 2, {100, 0}, {0.5f, 0}, {100, 0}},
        {{100, 60}, 2, {0, 5000}, {0, 1}, {0, 200}},
    };
    for (const auto& c : cases) {
        JoystickProxy* j = Build(c.knobSize, c.limitDir);
        const fw::Vector2 press{500, 300};
        j->CtrlDown(At(press));
        const fw::Vector2 v = j->CtrlDrag(At(press + c.offset));
        const std::string label =
            fw::ToString(fw::Vector3(c.offset)) + " limit " + std::to_string(c.limitDir);
        EXPECT_NEAR(v.x, c.stick.x, 1e-4f) << label;
        EXPECT_NEAR(v.y, c.stick.y, 1e-4f) << label;
        EXPECT_LE(v.magnitude(), 1 + 1e-6f) << label;
        EXPECT_NEAR(Knob(j).x, c.knob.x, 1e-2f) << label;
        EXPECT_NEAR(Knob(j).y, c.knob.y, 1e-2f) << label;
        EXPECT_EQ(j->inputPos, press + c.offset);
        // The ring's radius is limitDir knob widths (and heights).
        EXPECT_EQ(j->rtBG->sizeDelta(),
                  fw::Vector2(2 * c.limitDir * c.knobSize.x, 2 * c.limitDir * c.knobSize.y));
    }
}

TEST_F(JoystickProxyTest, PressMovesTheStickUnderTheFingerAndReleaseSendsItHome) {
    JoystickProxy* j = Build({100, 100}, 1);
    EXPECT_EQ(j->defaultLocalPos, fw::Vector2(0, -400));
    // 750 x 1334 screen: (475, 717) is (100, 50) from the centre in UI units.
    EXPECT_EQ(j->CtrlDown(At({475, 717})), fw::Vector2(0, 0));
    EXPECT_EQ(j->firstPos, fw::Vector2(475, 717));
    EXPECT_EQ(j->transform()->localPosition(), fw::Vector3(100, 50, 0));
    j->CtrlDrag(At({525, 717}));
    EXPECT_NEAR(Knob(j).x, 50, 1e-3f);

    EXPECT_EQ(j->CtrlUp(At({525, 717})), fw::Vector2(0, 0));
    EXPECT_EQ(j->rectTr->anchoredPosition(), fw::Vector2(0, -400));
    EXPECT_EQ(Knob(j), fw::Vector3(0, 0, 0));
}

TEST_F(JoystickProxyTest, ARingOfNoRadiusReadsZeroAndSaysSoOnce) {
    struct Case {
        fw::Vector2 knob;
        float limitDir;
    } cases[] = {{{0, 100}, 1}, {{100, 100}, 0}, {{100, 100}, -1}, {{100, 100}, NAN}};
    for (const auto& c : cases) {
        fw::LogCapture log;
        JoystickProxy* j = Build(c.knob, c.limitDir);
        j->CtrlDown(At({300, 300}));
        for (fw::Vector2 offset : {fw::Vector2{40, 0}, fw::Vector2{-5000, 20}, fw::Vector2{0, 0}}) {
            const fw::Vector2 v = j->CtrlDrag(At(fw::Vector2{300, 300} + offset));
            EXPECT_EQ(v, fw::Vector2(0, 0)) << c.knob.x << " x " << c.limitDir;
            EXPECT_FALSE(std::isnan(Knob(j).x) || std::isnan(Knob(j).y));
        }
        EXPECT_EQ(log.Count(fw::LogLevel::Error), 1) << c.knob.x << " x " << c.limitDir;
    }
}

TEST_F(JoystickProxyTest, ContentNamesItAndSetsItsRadius) {
    RegisterPlayerComponents();
    fw::SceneObject* o = engine.resources().InstantiateNode(
        nlohmann::json::parse(
            R"({"name": "Joystick", "components": [{"type": "JoystickProxy", "limitDir": 1.5}]})"),
        engine.scene(), nullptr, "test");
    auto* j = o->GetComponent<JoystickProxy>();
    ASSERT_NE(j, nullptr);
    EXPECT_FLOAT_EQ(j->limitDir, 1.5f);
}
