/*
 * Drives the HUD by bus messages, taps and timed frames, then checks its buttons, listeners,
 * stick, coin counter, speed countdown and the windows it opens. Tests that need a finished guide
 * or the skin button write the save before opening, so the first look at the HUD already reflects
 * it. The button tables run as one continuous story in which each step starts from the state the
 * last one left. Timed checks count frames of 1/60 s, so their numbers depend on every frame run
 * before them, including the one inside each tap's press and release.
 */
#include "tests/game/ui/HudTestFixture.h"

#include "engine/ui/Text.h"
#include "game/ui/gift/TipWindow.h"

#include <algorithm>
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "game/ui/shop/ShopWindow.h"

using namespace hudtest;

namespace {

/// What the HUD shows: lay-down, skin, skip, restart, tutorial hand.
struct Shown {
    // The tables fill these by position, so the order is part of their meaning: {true, false,
    // false, false, true} is lay-down and hand shown, the rest hidden.
    bool layDown, skin, next, restart, hand;
    bool operator==(const Shown& o) const {
        return layDown == o.layDown && skin == o.skin && next == o.next && restart == o.restart &&
               hand == o.hand;
    }
};
// Must stay in the same namespace as Shown, where googletest finds it by argument-dependent
// lookup; otherwise a failed row prints raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{layDown " << s.layDown << ", skin " << s.skin << ", next " << s.next << ", restart "
              << s.restart << ", hand " << s.hand << "}";
}

Shown StateOf(MainWindow* w) {
    return {w->btnLayDown->gameObject()->activeSelf(), w->btnSkin->gameObject()->activeSelf(),
            w->btnNext->gameObject()->activeSelf(), w->btnRestart->gameObject()->activeSelf(),
            w->guildTran->gameObject()->activeSelf()};
}

class MainWindowTest : public HudTest {
  protected:
    // A step is judged after its action, on top of all the steps before it. Moving or removing one
    // can change what later rows should expect.
    struct Step {
        const char* event;
        std::function<void()> act;
        Shown expect;
    };
    // The HUD must have been opened before. The window is looked up again after every action,
    // since a step may close and reopen it, and a failed row does not stop the ones after it.
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            s.act();
            EXPECT_EQ(StateOf(MainWindow::Instance()), s.expect) << "after " << s.event;
        }
    }
    // Returns the send as a closure, so the message goes out when its step runs. Sending directly
    // would fire them all while the table is being built.
    std::function<void()> Msg(SendType t) {
        return [t] { Send::SendMsg(t); };
    }
    /// Listeners on the bus whose target is the HUD.
    int BusListenersOfHud() {
        // Matching on the target leaves out the fixture's own listeners, which are bound to the
        // test object. A callback registered twice counts twice, which is how a double binding
        // shows up.
        int n = 0;
        for (auto& [type, list] : Send::Instance().broadcastTable)
            for (auto& cb : list)
                if (cb.target() == MainWindow::Instance()) ++n;
        return n;
    }
};

}  // namespace

TEST_F(MainWindowTest, FindsEveryControlByItsPathAndSitsOnTheNormalCanvas) {
    MainWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_EQ(w->transform()->parent()->gameObject()->name(), "NormalPanel");
    // The controls have different pointer types, and the braced list needs a single one, hence the
    // casts.
    for (const void* c : {(const void*)w->btnLayDown, (const void*)w->btnSkin, (const void*)w->btnNext,
                          (const void*)w->btnRestart, (const void*)w->etCtrl, (const void*)w->goldTran,
                          (const void*)w->guildTran, (const void*)w->speedCountDownTran,
                          (const void*)w->txtGold, (const void*)w->txtSpeed, (const void*)w->joystick})
        EXPECT_NE(c, nullptr);
    EXPECT_EQ(w->goldTran->gameObject()->name(), "Image");
    EXPECT_EQ(w->goldTran->parent()->gameObject()->name(), "bgCoin");
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}

TEST_F(MainWindowTest, ButtonTableWithTheGuideUnfinished) {
    // A fresh save: the guide is not finished and MaxLevel is 2.
    Open();
    Run({
        {"open", [] {}, {false, false, false, false, true}},
        {"SceneChange", Msg(SendType::SceneChange), {false, false, false, false, true}},
        {"PickUpItemOver", Msg(SendType::PickUpItemOver), {true, false, false, false, true}},
        {"HindLayDown", Msg(SendType::HindLayDown), {false, false, false, false, true}},
        {"ShowLayDown", Msg(SendType::ShowLayDown), {true, false, false, false, true}},
        {"HindLayDown()", [] { MainWindow::Instance()->HindLayDown(); }, {false, false, false, false, true}},
        {"ShowLayDown()", [] { MainWindow::Instance()->ShowLayDown(); }, {true, false, false, false, true}},
        // Restart shows skip and restart even while the guide is not finished.
        {"Restart", Msg(SendType::Restart), {false, false, true, true, true}},
        {"SceneChange", Msg(SendType::SceneChange), {false, false, false, false, true}},
        {"first touch", [this] { Tap("Root/etCtrl"); }, {false, false, false, false, false}},
        {"second touch", [this] { Tap("Root/etCtrl"); }, {false, false, false, false, false}},
        // The hand comes back at the next open while the guide is still unfinished.
        {"reopen",
         [this] {
             Close();
             Frames(1);
             Open();
         },
         {false, false, false, false, true}},
    });
}

TEST_F(MainWindowTest, ButtonTableWithTheGuideFinishedAndTheSkinShopRevealed) {
    FinishGuide();
    // Saved before Open together with the guide, so that the table's first row already shows skin,
    // skip and restart.
    LocalSave::SetInt(SaveKey::CUR_MAX_LEVELSKIN, 3);
    int layDowm = 0;
    Send::RegisterMsg(SendType::LayDowmItem,
                      BroadcastCallBack::Bind(this, 1, [&](const BoxedArgs&) { ++layDowm; }));
    Open();
    Run({
        {"open", [] {}, {false, true, true, true, false}},
        {"PickUpItemOver", Msg(SendType::PickUpItemOver), {true, true, true, true, false}},
        {"lay-down tapped", [this] { Tap("Root/btnLayDown"); }, {false, true, true, true, false}},
        {"HindMainUI", Msg(SendType::HindMainUI), {false, false, false, false, false}},
        // Restart and Skip bring back skip and restart, not the skin button.
        {"Skip", Msg(SendType::Skip), {false, false, true, true, false}},
        {"SceneChange", Msg(SendType::SceneChange), {false, true, true, true, false}},
        {"ShowLayDown, then reopen",
         [this] {
             // Turns lay-down on just before closing, so the row proves that opening hides it
             // again rather than finding it hidden already.
             Send::SendMsg(SendType::ShowLayDown);
             Close();
             Frames(1);
             Open();
         },
         {false, true, true, true, false}},
    });
    EXPECT_EQ(layDowm, 1);
    EXPECT_EQ(ctrl.size(), 0u) << "a tap on a button must not reach the touch area";
}

TEST_F(MainWindowTest, ListenersExistOnlyWhileOpenAndAReopenBindsThemOnce) {
    FinishGuide();
    MainWindow* w = Open();
    // The HUD's full set of bus listeners. Adding or removing one in the HUD means changing this
    // number here and after the reopen below.
    EXPECT_EQ(BusListenersOfHud(), 12);
    Close();
    Frames(1);
    EXPECT_EQ(BusListenersOfHud(), 0);
    // One sum is enough for four buttons: counts cannot be negative, so it is zero only when each
    // of them is.
    EXPECT_EQ(w->btnLayDown->onClick().Count() + w->btnSkin->onClick().Count() +
                  w->btnNext->onClick().Count() + w->btnRestart->onClick().Count(),
              0);
    for (auto t :
         {fw::EventTriggerType::PointerDown, fw::EventTriggerType::Drag, fw::EventTriggerType::PointerUp})
        EXPECT_EQ(w->etCtrl->ListenerCount(t), 0);
    Send::SendMsg(SendType::PickUpItemOver);  // missed while closed
    // The window object outlives Close, so w can still be read here and after the next Open.
    EXPECT_FALSE(w->btnLayDown->gameObject()->activeSelf());

    // A full extra open and close, so that listeners left behind by any cycle would add up and
    // push the count above 12.
    Open();
    Close();
    Frames(1);
    Open();
    EXPECT_EQ(BusListenersOfHud(), 12);
    for (auto t :
         {fw::EventTriggerType::PointerDown, fw::EventTriggerType::Drag, fw::EventTriggerType::PointerUp})
        EXPECT_EQ(w->etCtrl->ListenerCount(t), 1);
    Tap("Root/etCtrl");
    EXPECT_EQ(ctrl.size(), 2u) << Describe(ctrl);  // one down, one up: bound once
}

TEST_F(MainWindowTest, TheTouchAreaSendsTheStickVectorAndMovesTheStickUnderTheFinger) {
    MainWindow* w = Open();
    const float r = StickRadius();
    ASSERT_GT(r, 0);
    const fw::Vector2 rest = StickRest();
    const fw::Vector2 p0{300, 600};
    Pointer(fw::PointerEvent::Kind::Down, p0);
    EXPECT_FALSE(w->IsDrag);
    // StickRest reads where the stick's root is now, so during a press it gives the moved
    // position. That is why the real rest was stored before the press.
    fw::Vector2 stick = StickRest();
    EXPECT_NEAR(stick.x, p0.x, 0.01f);  // the stick jumps under the finger
    EXPECT_NEAR(stick.y, p0.y, 0.01f);
    Pointer(fw::PointerEvent::Kind::Move, p0 + fw::Vector2(0.5f * r, 0));
    EXPECT_TRUE(w->IsDrag);
    EXPECT_NEAR(w->ctrlDir().x, 0.5f, 1e-4f);
    Send::SendMsg(SendType::CloseDrag);
    EXPECT_FALSE(w->IsDrag);
    // CloseDrag cleared IsDrag but did not end the press, so this move still sends a drag. Ten
    // radii up are limited to (0,1), while the half radius before gave 0.5.
    Pointer(fw::PointerEvent::Kind::Move, p0 + fw::Vector2(0, 10 * r));
    Pointer(fw::PointerEvent::Kind::Up, p0 + fw::Vector2(0, 10 * r));
    EXPECT_FALSE(w->IsDrag);
    stick = StickRest();
    EXPECT_NEAR(stick.x, rest.x, 0.01f);  // back at rest after the release
    EXPECT_NEAR(stick.y, rest.y, 0.01f);

    // One Down, one drag for each of the two moves and one Up; CloseDrag adds no message of its
    // own.
    ASSERT_EQ(ctrl.size(), 4u) << Describe(ctrl);
    const CtrlMsg expect[] = {{SendType::CtrlDown, {0, 0}},
                              {SendType::CtrlDrag, {0.5f, 0}},
                              {SendType::CtrlDrag, {0, 1}},
                              {SendType::CtrlUp, {0, 0}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ctrl[i].type, expect[i].type) << i;
        EXPECT_NEAR(ctrl[i].dir.x, expect[i].dir.x, 1e-4f) << i;
        EXPECT_NEAR(ctrl[i].dir.y, expect[i].dir.y, 1e-4f) << i;
    }
    EXPECT_EQ(w->ctrlDir().x, 0);
    EXPECT_EQ(w->ctrlDir().y, 0);
}

TEST_F(MainWindowTest, TheCoinCounterFollowsGoldChangeAndCatchesUpAtTheNextOpen) {
    MainWindow* w = Open();
    EXPECT_EQ(w->txtGold->text(), "0");
    SetGold(42);
    EXPECT_EQ(w->txtGold->text(), "42");
    // From thousands on the counter shortens: 1234 / 1000 = 1.234, shown with one decimal and a K.
    SetGold(1234);
    EXPECT_EQ(w->txtGold->text(), "1.2K");
    Close();
    Frames(1);
    SetGold(7);
    EXPECT_EQ(w->txtGold->text(), "1.2K");  // closed: not listening
    // The 7 went into the store while nobody listened, so the text can only be right if opening
    // reads the balance afresh.
    Open();
    EXPECT_EQ(w->txtGold->text(), "7");
}

TEST_F(MainWindowTest, TheCoinIconPopsWhenCoinsArriveAndNotWhenTheyAreSpent) {
    MainWindow* w = Open();
    SetGold(100);
    fw::Transform* icon = w->goldTran;
    // The biggest scale the icon reaches over the next `frames` frames.
    auto peak = [&](int frames) {
        float top = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            top = std::max(top, icon->localScale().x);
        }
        return top;
    };
    // 55 frames are about 0.92 s, just short of the landing at 1 s; the next 40 reach about 1.58
    // s, enough for the pop and the way back.
    EXPECT_NEAR(peak(55), 1.0f, 1e-4f) << "no pop before the coins land";
    EXPECT_GT(peak(40), 1.15f) << "the pop as they land, 1 s after the gain";
    EXPECT_NEAR(icon->localScale().x, 1.0f, 1e-3f) << "and back to its size";
    SetGold(40);  // a purchase
    // Two seconds of watching go well past the 1 s delay, so a late pop would be caught as well.
    EXPECT_NEAR(peak(120), 1.0f, 1e-4f);
}

TEST_F(MainWindowTest, DoubleSpeedCountsDownAndTheFirstCountdownToEndHidesThePanel) {
    MainWindow* w = Open();
    int offs = 0;
    Send::RegisterMsg(SendType::DoubleSpeedOff,
                      BroadcastCallBack::Bind(this, 2, [&](const BoxedArgs&) { ++offs; }));
    EXPECT_FALSE(w->speedCountDownTran->gameObject()->activeSelf());
    Send::SendMsg(SendType::DoubleSpeedOn, {3.0f});
    EXPECT_TRUE(w->speedCountDownTran->gameObject()->activeSelf());
    Frames(30);
    // After 0.5 s there are 2.5 s left, shown as 00:02: the part of a second is dropped, not
    // rounded.
    EXPECT_EQ(w->txtSpeed->text(), "00:02");
    Frames(30);
    // Sent 1 s into the first countdown, so the first ends at 3 s and this one at 4 s.
    Send::SendMsg(SendType::DoubleSpeedOn, {3.0f});  // a second countdown on the same text
    Frames(117);                                     // 2.95 s after the first
    EXPECT_EQ(offs, 0);
    // 60 + 117 + 6 = 183 frames, or 3.05 s: only the first countdown has ended, and it hides the
    // panel with about a second left on the other.
    Frames(6);
    EXPECT_EQ(offs, 1);
    EXPECT_FALSE(w->speedCountDownTran->gameObject()->activeSelf());
    // Now at 243 frames, or 4.05 s. The second countdown ran on behind the hidden panel and sends
    // its own DoubleSpeedOff.
    Frames(60);
    EXPECT_EQ(offs, 2);
    EXPECT_EQ(w->txtSpeed->text(), "00:00");
}

TEST_F(MainWindowTest, SkinSkipAndRestartButtonsAskTheirWindows) {
    FinishGuide();
    // The skin button has to be showing for the tap on it; the finished guide does the same for
    // skip and restart.
    LocalSave::SetInt(SaveKey::CUR_MAX_LEVELSKIN, 3);
    Open();
    Tap("Root/btnSkin");
    ASSERT_NE(ShopWindow::Instance(), nullptr);
    EXPECT_TRUE(ShopWindow::Instance()->hasOpen);
    WindowMgr::Instance().CloseWindow<ShopWindow>();
    // Tap presses a screen position, so a window still lying over the next button could take the
    // press instead.
    Frames(20);  // its fade-out
    Tap("Root/btnNext");
    TipWindow* tip = TipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->hasOpen);
    EXPECT_EQ(tip->txtTitle->text(), "SKIP");
    WindowMgr::Instance().CloseWindow<TipWindow>();
    Frames(30);
    // Skip and restart share one TipWindow, so the pointer from before stays in use and the title
    // tells which question is being asked.
    Tap("Root/btnRestart");
    EXPECT_TRUE(tip->hasOpen);
    EXPECT_EQ(tip->txtTitle->text(), "RESTART");
}
