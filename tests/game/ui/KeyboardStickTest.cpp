/*
 * Plays the HUD's stick from the keyboard and compares the messages recorded in ctrl with those of
 * a pointer drag. Each test opens the HUD, queues input and runs frames, because queued input
 * takes effect only once a frame reads it. Folded thins the recording so that the number of frames
 * a key is held does not matter. Since ctrl keeps growing through a test, it is cleared before
 * each gesture that is judged alone.
 */
#include "tests/game/ui/HudTestFixture.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "game/ui/main/KeyboardStick.h"
#include "game/util/UIRootTwoD.h"

using namespace hudtest;

namespace {

class KeyboardStickTest : public HudTest {
  protected:
    /// The messages with repeated drags of the same vector folded into one.
    std::vector<CtrlMsg> Folded() {
        // Each drag is compared with the last entry kept, so Down, Drag (0,1), Drag (0,1), Up
        // becomes three entries. Down and Up are kept even when repeated, which lets a doubled
        // press show.
        std::vector<CtrlMsg> out;
        for (const CtrlMsg& m : ctrl) {
            if (!out.empty() && m.type == SendType::CtrlDrag && out.back().type == SendType::CtrlDrag &&
                std::fabs(m.dir.x - out.back().dir.x) < 1e-4f &&
                std::fabs(m.dir.y - out.back().dir.y) < 1e-4f)
                continue;
            out.push_back(m);
        }
        return out;
    }
    static void ExpectSame(const std::vector<CtrlMsg>& a, const std::vector<CtrlMsg>& b) {
        // The sizes must match before the loop, which indexes b by a's length. A failed ASSERT
        // leaves only this helper; the calling test runs on.
        ASSERT_EQ(a.size(), b.size()) << Describe(a) << "vs " << Describe(b);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].type, b[i].type) << i;
            EXPECT_NEAR(a[i].dir.x, b[i].dir.x, 1e-4f) << i;
            EXPECT_NEAR(a[i].dir.y, b[i].dir.y, 1e-4f) << i;
        }
    }
    void Hold(const std::vector<std::string>& keys, int frames) {
        // All keys go down before the first frame, so the HUD meets the whole combination at once.
        // A frame in between would record the first key's own direction as an extra drag.
        for (const auto& k : keys) Key(k, true);
        Frames(frames);
        for (const auto& k : keys) Key(k, false);
        Frames(2);
    }
};

}  // namespace

TEST_F(KeyboardStickTest, AHeldUpKeySendsWhatADragStraightUpSends) {
    Open();
    const fw::Vector2 rest = StickRest();
    const float r = StickRadius();
    Pointer(fw::PointerEvent::Kind::Down, rest);
    // Ten radii lie far outside the ring, yet the expected drag is (0,1): the vector is limited to
    // length 1, as a key's is.
    Pointer(fw::PointerEvent::Kind::Move, rest + fw::Vector2(0, 10 * r));
    Pointer(fw::PointerEvent::Kind::Up, rest + fw::Vector2(0, 10 * r));
    const std::vector<CtrlMsg> drag = Folded();
    ctrl.clear();

    Key("up", true);
    Frames(10);
    EXPECT_TRUE(engine().input().GetMouseButton()) << "the key holds the pointer like a finger";
    EXPECT_TRUE(MainWindow::Instance()->IsDrag);
    Key("up", false);
    Frames(2);
    EXPECT_FALSE(engine().input().GetMouseButton());
    ExpectSame(Folded(), drag);
    // The literal list keeps two equally wrong or empty recordings from passing as equal.
    ExpectSame(drag,
               {{SendType::CtrlDown, {0, 0}}, {SendType::CtrlDrag, {0, 1}}, {SendType::CtrlUp, {0, 0}}});
}

TEST_F(KeyboardStickTest, HeldKeysCombineIntoOneDirection) {
    Open();
    // About 0.7071, so that a diagonal has length 1 too: 0.5 + 0.5 = 1.
    const float d = std::sqrt(0.5f);
    struct Case {
        std::vector<std::string> keys;
        fw::Vector2 dir;
    };
    const Case cases[] = {
        {{"right"}, {1, 0}},
        {{"a"}, {-1, 0}},
        {{"s"}, {0, -1}},
        {{"w", "up"}, {0, 1}},
        {{"up", "right"}, {d, d}},
        {{"down", "a"}, {-d, -d}},
        {{"up", "down", "left"}, {-1, 0}},
    };
    for (const Case& c : cases) {
        ctrl.clear();
        Hold(c.keys, 4);
        std::vector<CtrlMsg> folded = Folded();
        // Down, one drag, Up: this makes folded[1] the drag, and a direction passed through on the
        // way would show as a fourth entry.
        ASSERT_EQ(folded.size(), 3u) << c.keys[0] << ": " << Describe(folded);
        EXPECT_NEAR(folded[1].dir.x, c.dir.x, 1e-4f) << c.keys[0];
        EXPECT_NEAR(folded[1].dir.y, c.dir.y, 1e-4f) << c.keys[0];
    }
    ctrl.clear();
    Hold({"left", "right"}, 4);  // opposite keys cancel: no press at all
    EXPECT_TRUE(ctrl.empty()) << Describe(ctrl);
}

TEST_F(KeyboardStickTest, KeysStayOffTheTouchAreaWhileSomethingElseHoldsOrCoversIt) {
    Open();
    const fw::Vector2 rest = StickRest();

    // A real press is held: keys do nothing until it is released.
    Pointer(fw::PointerEvent::Kind::Down, rest + fw::Vector2(0, 50));
    // Drops the real press's own CtrlDown, so anything recorded from here on comes from the key.
    ctrl.clear();
    Hold({"up"}, 4);
    EXPECT_TRUE(ctrl.empty()) << Describe(ctrl);
    Pointer(fw::PointerEvent::Kind::Up, rest + fw::Vector2(0, 50));

    // A mouse hovering while a key holds the press does not drag it.
    ctrl.clear();
    Key("right", true);
    Frames(3);
    Pointer(fw::PointerEvent::Kind::Move, {20, 20});
    Pointer(fw::PointerEvent::Kind::Down, {20, 20});
    Key("right", false);
    Frames(2);
    Pointer(fw::PointerEvent::Kind::Up, {20, 20});
    std::vector<CtrlMsg> folded = Folded();
    ASSERT_EQ(folded.size(), 3u) << Describe(folded);
    EXPECT_NEAR(folded[1].dir.x, 1, 1e-4f);

    // A panel over the stick (another window) takes the place: keys do not tap through it.
    fw::SceneObject* cover =
        engine().scene().CreateObject("Cover", UIRootTwoD::Instance()->tipCanvas->transform());
    // Anchors from 0 to 1 with no size delta stretch the panel over its whole parent, so it covers
    // the stick at any resolution.
    auto* rt = cover->AddComponent<fw::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    cover->AddComponent<fw::Image>();
    Frames(1);
    ctrl.clear();
    Hold({"up"}, 4);
    EXPECT_TRUE(ctrl.empty()) << Describe(ctrl);
}

TEST_F(KeyboardStickTest, ClosingTheHudUnderAHeldKeyLiftsThePointer) {
    Open();
    Key("left", true);
    Frames(3);
    // Without a key press in place here, the checks after closing would pass without proving
    // anything.
    ASSERT_TRUE(engine().input().syntheticHeld());
    Close();
    Frames(2);
    EXPECT_FALSE(engine().input().syntheticHeld());
    EXPECT_FALSE(engine().input().GetMouseButton());
    ctrl.clear();
    Open();  // the key is still held: steering starts again
    Frames(2);
    ASSERT_FALSE(ctrl.empty());
    EXPECT_EQ(ctrl.front().type, SendType::CtrlDown);
    Key("left", false);
    Frames(2);
    EXPECT_EQ(ctrl.back().type, SendType::CtrlUp);
}
