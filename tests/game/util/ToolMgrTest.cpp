/*
 * Checks ToolMgr's text, number, geometry and random helpers, and the timers and scale pops it
 * runs on the engine's clock. Each test gets a fresh engine and reaches the tool object through
 * its singleton, while the plain conversions are called as static functions. Timed tests start an
 * effect, step the engine by fixed 1/60 s frames and then read the object's state, so no real time
 * is involved. Where an error is expected, a LogCapture must be open before the call that logs it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/RefDataMgr.h"
#include "game/frame/Singleton.h"
#include "game/util/ToolMgr.h"

using fw::LogCapture;
using fw::LogLevel;
using fw::Vector3;

namespace {

class ToolMgrTest : public ::testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so the singletons go while the engine still
    // exists. Nothing may use `tool` after this.
    void TearDown() override { SingletonRegistry::DestroyAll(); }
    fw::Engine engine{FLATWALK_CONTENT_DIR};
    // Members are initialised in declaration order, so this must stay below `engine` for the
    // engine to exist at the first Instance() call.
    ToolMgr& tool = ToolMgr::Instance();
};

}  // namespace

TEST_F(ToolMgrTest, TimeAndLevelTexts) {
    // Fractions are cut, not rounded: 75.9 s counts as 75 and gives 01:15, and 599.9 stays at
    // 09:59. Minutes do not roll over into hours, hence 60:00 for 3600. Zero has two texts, chosen
    // by the flag.
    struct Case {
        float seconds;
        bool containZero;
        const char* want;
    } cases[] = {{0, false, "--:--"},     {0, true, "00:00"},   {75.9f, true, "01:15"},
                 {599.9f, true, "09:59"}, {600, true, "10:00"}, {3600, true, "60:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(ToolMgr::GetTimeDesc(c.seconds, c.containZero), c.want) << c.seconds;
    EXPECT_EQ(ToolMgr::DisposeInt(9), "09");
    EXPECT_EQ(ToolMgr::DisposeInt(10), "10");
    // 125 = 2 * 60 + 5, both parts padded to two digits.
    EXPECT_EQ(ToolMgr::FormatTime(125), "02:05");
}

TEST_F(ToolMgrTest, AbbreviationBelowTheLimitIsNotTrimmed) {
    EXPECT_EQ(ToolMgr::ACNum(999, false, 3), "999");
    // The flag keeps one decimal on whole numbers too: 12 becomes 12.0 with it, while 999 without
    // it stays bare.
    EXPECT_EQ(ToolMgr::ACNum(12.5, true, 3), "12.5");
    EXPECT_EQ(ToolMgr::ACNum(12, true, 3), "12.0");
    // A value that never falls below the limit by division is given as it is.
    EXPECT_EQ(ToolMgr::ACNum(std::nan(""), false, 3), "NaN");
    EXPECT_EQ(ToolMgr::ACNum(INFINITY, false, 3), "Infinity");
}

TEST_F(ToolMgrTest, AbbreviationWithTheShippedUnits) {
    RefDataMgr::Instance().InitBasic();
    const std::string k = ToolMgr::GetUnit(1), m = ToolMgr::GetUnit(2);
    // With an empty unit the expected texts below would shrink to bare numbers and prove nothing,
    // so the test stops here. InitBasic has to run before the units are read.
    ASSERT_FALSE(k.empty());
    // 1500 is divided by 1000 once, giving 1.5 and the first unit; 2500000 is divided twice,
    // giving 2.5 and the second. A whole result such as 150 carries no decimal, and 999 gets no
    // unit.
    struct Case {
        double num;
        std::string want;
    } cases[] = {{1000, "1" + k},       {1500, "1.5" + k},    {150000, "150" + k},
                 {150500, "150.5" + k}, {2500000, "2.5" + m}, {999, "999"}};
    for (const auto& c : cases) EXPECT_EQ(ToolMgr::ACNum(c.num, false, 3), c.want) << c.num;
    // Index 0 means no unit, and an index past the table gives the same empty text instead of
    // failing.
    EXPECT_EQ(ToolMgr::GetUnit(0), "");
    EXPECT_EQ(ToolMgr::GetUnit(1000), "");
}

TEST_F(ToolMgrTest, RangesHitBothEndsOrExcludeTheTop) {
    // Sets keep the distinct values drawn. With 31 possible values in the larger range, 2000 even
    // draws practically cannot miss one of its ends, so the checks below are stable despite the
    // randomness.
    std::set<int> withMax, plain;
    for (int i = 0; i < 2000; ++i) {
        withMax.insert(tool.RangeWithMax(70, 100));
        plain.insert(tool.Range(10, 20));
    }
    EXPECT_TRUE(withMax.count(70) && withMax.count(100));
    EXPECT_EQ(*withMax.begin(), 70);
    EXPECT_EQ(*withMax.rbegin(), 100);
    // A largest value of 19 shows both that 20 is excluded and that the last allowed value can be
    // reached.
    EXPECT_EQ(*plain.rbegin(), 19);
}

TEST_F(ToolMgrTest, WeightedChoiceErrorsGiveSafeDefaults) {
    LogCapture log;
    std::vector<int> none;
    // An empty list has no element to fall back on, so the result is an empty optional and not a
    // default value.
    EXPECT_FALSE(tool.RandomWithWeight(none, {}).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "getrandom list is null"));
    // Two elements but one weight: the mismatch is logged and the first element is returned.
    // Weights that sum to zero, below, also end at the first element.
    EXPECT_EQ(tool.RandomWithWeight(std::vector<int>{4, 5}, {1}).value(), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "list and weight count is unique"));
    EXPECT_EQ(tool.RandomWithWeight(std::vector<int>{4, 5}, {0, 0}).value(), 4);
    // A zero weight is never drawn.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(tool.RandomWithWeight(std::vector<int>{1, 2, 3}, {0, 5, 0}).value(), 2);
}

TEST_F(ToolMgrTest, SignedAngleLiesInZeroExclusiveTo360) {
    Vector3 up = Vector3::up();
    // Equal directions give a full turn, not 0, so callers must not test for 0 to detect
    // alignment. From forward, right is 90 and left is 270, which means the angle never comes back
    // negative.
    EXPECT_FLOAT_EQ(ToolMgr::SignedAngleBetween({0, 0, 1}, {0, 0, 1}, up), 360);
    EXPECT_NEAR(ToolMgr::SignedAngleBetween({0, 0, 1}, {0, 0, -1}, up), 180, 1e-3);
    EXPECT_NEAR(ToolMgr::SignedAngleBetween({0, 0, 1}, {1, 0, 0}, up), 90, 1e-3);
    EXPECT_NEAR(ToolMgr::SignedAngleBetween({0, 0, 1}, {-1, 0, 0}, up), 270, 1e-3);
}

TEST_F(ToolMgrTest, CurvesAndLerps) {
    // The count is the number of points returned, and the last one lies exactly on the end point.
    auto pts = ToolMgr::Bezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 4);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts.back(), (Vector3{2, 0, 0}));
    LogCapture log;
    // A count of 0 is reported once, yet two points still come back, so a caller can index the
    // result.
    EXPECT_EQ(ToolMgr::Bezier({0, 0, 0}, {1, 1, 1}, {2, 0, 0}, 0).size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Four points on a radius of 2 are 90° apart, starting at the top: (0, 2), then (2, 0).
    auto circle = ToolMgr::GetCirclePoint({0, 0}, 2, 4);
    EXPECT_NEAR(circle[0].y, 2, 1e-5);
    EXPECT_NEAR(circle[1].x, 2, 1e-5);  // clockwise: the second point is to the right
    // 83 * 0.999 is about 82.92 and is truncated to 82, so the target appears only once the factor
    // reaches 1. A factor of -1 is clamped to the start; unclamped it would give 0 here.
    EXPECT_EQ(ToolMgr::Lerp(0, 83, 0.999f), 82);
    EXPECT_EQ(ToolMgr::Lerp(0, 83, 1.0f), 83);
    EXPECT_EQ(ToolMgr::Lerp(10L, 20L, -1.0f), 10L);
}

TEST_F(ToolMgrTest, ColourTexts) {
    // 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex; truncation would give 7F.
    EXPECT_EQ(ToolMgr::ColorToHex({1, 0.5f, 0}), "FF8000");
    LogCapture log;
    EXPECT_EQ(ToolMgr::HexToColor("#zzzzzz"), fw::Color::white());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Hex #zzzzzz To Color Failed!"));
}

// ---- timers and pops on the tween clock

namespace {

class ToolMgrTweenTest : public ToolMgrTest {
  protected:
    // Advances the clock by n/60 seconds: 60 frames make one second, 6 make 0.1 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    fw::Transform* Object(const char* name) { return engine.scene().CreateObject(name)->transform(); }
    static float ScaleOf(fw::Transform* t) { return t->localScale().x; }
};

}  // namespace

TEST_F(ToolMgrTweenTest, ATimerFiresOnceOnTheTickThatReachesItsTime) {
    int fired = 0;
    tool.Timer(1.0f, [&] { ++fired; });
    tool.Timer(0.5f, nullptr);  // an empty action is skipped
    // 59 frames are about 0.98 s, just short of the timer. The half-second timer with the empty
    // action comes due within them, so calling it unchecked would fail here.
    Frames(59);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    Frames(30);
    EXPECT_EQ(fired, 1);
}

TEST_F(ToolMgrTweenTest, CountTextsAreTruncatedWholeNumbers) {
    // Truncation goes towards zero, so -1.7 gives -1 where a floor would give -2. NaN has no
    // integer value in C++ and is shown as 0.
    struct Case {
        float value;
        const char* want;
    } cases[] = {{83.0f, "83"}, {82.99f, "82"}, {0.4f, "0"}, {-1.7f, "-1"}, {NAN, "0"}};
    for (const auto& c : cases) EXPECT_EQ(ToolMgr::CountText(c.value), c.want) << c.value;
}

TEST_F(ToolMgrTweenTest, CountUpsEndExactlyOnTheirTarget) {
    fw::SceneObject* o = engine.scene().CreateObject("ui");
    auto* count = o->AddComponent<fw::Text>();
    auto* clock = engine.scene().CreateObject("clock")->AddComponent<fw::Text>();
    auto* fill = o->AddComponent<fw::Image>();
    int done = 0;
    tool.Timer_Count(0, 83, 1.0f, count, [&] { ++done; });
    tool.Timer_Text(30, 0, 1.0f, clock, [&] { ++done; });
    tool.Timer_Image(0, 1, 0.5f, fill, nullptr);
    // Half a second in, the count stands near 41.5 and shows 41, while the half-second fill is
    // already complete.
    Frames(30);
    EXPECT_EQ(count->text(), "41");  // half way, truncated
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    // At frame 59 the count is about 81.6, so neither the target text nor the actions may have
    // arrived yet. Frame 60 brings both together.
    Frames(29);
    EXPECT_NE(count->text(), "83");
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(count->text(), "83");
    EXPECT_EQ(clock->text(), "00:00");
    EXPECT_EQ(done, 2);

    // A text destroyed while it counts is skipped; the action still runs.
    auto* gone = engine.scene().CreateObject("gone")->AddComponent<fw::Text>();
    tool.Timer_Count(0, 10, 0.5f, gone, [&] { ++done; });
    engine.scene().Destroy(gone->gameObject());
    // One frame more than the 30 the half-second count needs.
    Frames(31);
    EXPECT_EQ(done, 3);
}

TEST_F(ToolMgrTweenTest, ASecondSpringWhileTheFirstPopsIsIgnored) {
    fw::Transform* a = Object("a");
    fw::Transform* b = Object("b");
    tool.Spring(a);
    Frames(6);  // 0.1 s
    // The first pop is still rising here, so this call is dropped, not queued: `b` keeps scale 1
    // until it is sprung again after the first pop has ended.
    tool.Spring(b);
    Frames(6);
    EXPECT_GT(ScaleOf(a), 1.1f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 1.0f);
    Frames(18);  // both phases of the first pop are over
    EXPECT_FLOAT_EQ(ScaleOf(a), 1.0f);
    tool.Spring(b);
    // 12 frames, or 0.2 s, is the rising phase, which peaks at 1.2. The return to 1 fits in the
    // remaining 0.3 s waited for above.
    Frames(12);
    EXPECT_FLOAT_EQ(ScaleOf(b), 1.2f);
}

TEST_F(ToolMgrTweenTest, DisappearEndsHiddenAtScaleZeroAndAppearShowsItAgain) {
    fw::Transform* t = Object("hint");
    tool.SpringDisappear(t);
    Frames(18);  // 0.3 s: at the top of the pop
    EXPECT_FLOAT_EQ(ScaleOf(t), 1.2f);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    // Another 0.4 s shrinks the object from 1.2 to 0, and only then is it deactivated.
    Frames(24);
    EXPECT_FLOAT_EQ(ScaleOf(t), 0.0f);
    EXPECT_FALSE(t->gameObject()->activeSelf());

    // The object is activated at once but starts at scale 0, so it does not flash at full size.
    // The phases mirror the disappearance: 0.4 s up to 1.2, then 0.3 s down to 1.
    tool.SpringAppear(t);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ScaleOf(t), 0.0f);
    Frames(24);
    EXPECT_FLOAT_EQ(ScaleOf(t), 1.2f);
    Frames(18);
    EXPECT_FLOAT_EQ(ScaleOf(t), 1.0f);

    // A pop whose object goes away stops quietly; the next phase never starts.
    fw::Transform* gone = Object("gone");
    tool.SpringDisappear(gone);
    engine.scene().Destroy(gone->gameObject());
    // One second outlasts both phases (0.7 s), so a second phase touching the destroyed object
    // would show up here.
    Frames(60);
    LogCapture log;
    tool.ScaleShow(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ToolMgr.ScaleShow: no transform"));
}

TEST_F(ToolMgrTest, ScreenRaysHitOnlyTheNamedLayer) {
    fw::SceneObject* camObj = engine.scene().CreateObject("cam");
    camObj->transform()->SetPosition({-7, 14, -7});
    // These angles aim the view along (1, -2, 1), so from (-7, 14, -7) the centre ray passes
    // through the origin, about 17.1 units away.
    camObj->transform()->SetEulerAngles({54.7356f, 45, 0});
    auto* cam = camObj->AddComponent<fw::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(10);
    fw::SceneObject* floor = engine.scene().CreateObject("floor");
    floor->SetLayer(fw::LayerMask::NameToLayer("BorderCheck"));
    // Centred on the origin and 1 high, the box has its top face at y = 0.5.
    floor->AddComponent<fw::BoxCollider>()->SetSize({20, 1, 20});
    fw::Vector2 centre = fw::Camera::screenSize() * 0.5f;

    auto hit = ToolMgr::RayToPoint(centre, 100, "BorderCheck", cam);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->y, 0.5f, 1e-3);  // the top face, on the line towards the origin
    EXPECT_NEAR(hit->x, hit->z, 1e-3);
    // The floor is about 16.5 units along the ray, so a reach of 5 ends above it.
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 5, "BorderCheck", cam).has_value());
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 100, "Default", cam).has_value());
    LogCapture log;
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 100, "NoSuchLayer", cam).has_value());
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 100, "BorderCheck", nullptr).has_value());
    // One error for the unknown layer and one for the null camera.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // World to design units: the camera's target is the screen centre.
    Vector3 ui = ToolMgr::WorldPosToUI({0, 0, 0}, cam);
    EXPECT_NEAR(ui.x, 0, 1e-3);
    EXPECT_NEAR(ui.y, 0, 1e-3);
}
