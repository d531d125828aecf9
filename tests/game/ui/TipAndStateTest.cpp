/*
 * Tests the timed tip window and the switching of game states. The tip tests show a tip, run
 * frames of 1/60 s and watch hasOpen, the text and the animator's state: the leave animation
 * starts at 1.5 s and the window closes at 2 s, or half a second after its close button. The state
 * test switches states in a row and compares the recorded open and close events, in which the old
 * state's window closes before the next one opens.
 */
#include "tests/game/ui/WindowTestFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/boot/GameStateMgr.h"
#include "game/frame/BattleMgr.h"
#include "game/ui/VellMsgTipWindow.h"

using namespace wintest;
using Strings = std::vector<std::string>;

namespace {

class TipTest : public WindowTest {
  protected:
    // The engine is made on first use and has to exist before Instance can yield the window.
    VellMsgTipWindow* Tip() {
        engine();
        return VellMsgTipWindow::Instance();
    }
    bool Open() { return Tip()->hasOpen; }
};

}  // namespace

TEST_F(TipTest, ClosesItselfTwoSecondsAfterOpeningAndShowTipWhileOpenOnlyChangesTheText) {
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->transform()->parent()->gameObject()->name(), "TipsPanel");
    Tip()->ShowTip("Please wait, AD not ready");
    EXPECT_TRUE(Open());
    EXPECT_EQ(Tip()->txtTitle->text(), "Please wait, AD not ready");
    Frames(60);
    Tip()->ShowTip("Second");  // open already: the count goes on
    EXPECT_EQ(Tip()->txtTitle->text(), "Second");
    Frames(58);  // 1.97 s
    EXPECT_TRUE(Open());
    ASSERT_NE(Tip()->m_anim, nullptr);
    EXPECT_EQ(Tip()->m_anim->GetCurrentStateName(0), "tip_close");  // leaving since 1.5 s
    Frames(4);                                                      // 2.03 s
    // This is frame 122 since the first ShowTip. Had the second call restarted the two seconds,
    // the tip would stay until frame 180.
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Tip()->gameObject()->activeSelf());
    EXPECT_EQ(trace, (Strings{"open VellMsgTipWindow", "close VellMsgTipWindow"}));
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);

    Tip()->ShowTip("{0} coins, {1}", {42, std::string("thanks")});
    EXPECT_EQ(Tip()->txtTitle->text(), "42 coins, thanks");
    EXPECT_EQ(Tip()->m_anim->GetCurrentStateName(0), "tip_show");  // restarted on the new showing
}

TEST_F(TipTest, TheCloseButtonStartsTheHalfSecondLeaveAtOnce) {
    Tip()->ShowTip("Please wait, AD not ready");
    Frames(12);
    Tap("TipsPanel/Win_VellMsgTipWindow/Root/btnClose");
    // The click lands in the second frame of Tap. 28 frames later is 0.47 s and two more make 0.5
    // s, at frame 44 of a showing that would otherwise last 120.
    Frames(28);
    EXPECT_TRUE(Open());
    Frames(2);
    EXPECT_FALSE(Open());
}

TEST_F(TipTest, ALeaveLeftOverFromAnotherCloseDoesNotCutTheNextShowingShort) {
    Tip()->ShowTip("one");
    Frames(100);  // leaving since 1.5 s
    WindowMgr::Instance().CloseGroupWindow(0);
    EXPECT_FALSE(Open());
    Tip()->ShowTip("two");
    // The first leave began at frame 90 and had 20 of its 30 frames to go when the group was
    // closed, so 30 frames outlast it.
    Frames(30);  // the old leave would have closed it by now
    EXPECT_TRUE(Open());
    // 30 + 92 = 122 frames, so the second showing got its full two seconds.
    Frames(92);
    EXPECT_FALSE(Open());
}

TEST_F(WindowTest, StateSwitchesCloseTheGroupsAndOpenTheStateWindow) {
    GameStateMgr& gs = GameStateMgr::Instance();
    engine();
    gs.SwitchState(GameState::Loading);
    gs.SwitchState(GameState::GameOver);
    EXPECT_EQ(gs.curState, GameState::GameOver);
    EXPECT_EQ(gs.preState, GameState::Loading);
    EXPECT_EQ(WindowMgr::Instance().openList, Strings{"GameOverWindow"});

    // The same state again: reported, and still performed.
    gs.SwitchState(GameState::Battle);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    gs.SwitchState(GameState::Battle);
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "The Same State, Please Check Code"));
    EXPECT_EQ(trace, (Strings{"open LoadingWindow", "close LoadingWindow", "open GameOverWindow",
                              "close GameOverWindow", "open BattleWindow", "close BattleWindow",
                              "open BattleWindow"}));

    // Windows of every group 0..4 go; a value that is no state opens nothing.
    Asset("WinA", {{"group", 4}});
    Asset("WinB", {});
    WindowMgr::Instance().OpenWindow<WinA>();
    WindowMgr::Instance().OpenWindow<WinB>();
    // The value 7 still closes what is open: BattleWindow, WinA in group 4 and WinB in group 0.
    gs.SwitchState(static_cast<GameState>(7));
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "Undefined:7"));
    EXPECT_TRUE(WindowMgr::Instance().openList.empty());

    // Main opens the in-level window by its class name.
    trace.clear();
    gs.SwitchState(GameState::Main);
    EXPECT_EQ(trace, (Strings{"open MainWindow"}));
    EXPECT_EQ(gs.curState, GameState::Main);
}
