/*
 * Tests how WindowMgr makes, opens, closes, groups, masks and animates windows, and how a tap
 * outside or the escape key closes them. The tests write small window assets, drive them and run
 * frames of 1/60 s where an animation has to play. They compare the hooks noted by the probe
 * windows, which TakeHooks returns and empties, the trace of open and close events, and openList,
 * which keeps the order of opening. A close shows in hasOpen and the trace at once, while OnClose
 * and the hiding wait for the close animation to end.
 */
#include "tests/game/ui/WindowTestFixture.h"

#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/WindowInfo.h"
#include "game/util/UIRootTwoD.h"

using namespace wintest;
using Strings = std::vector<std::string>;

namespace {
fw::SceneObject* Go(BaseWindow* w) {
    return w ? w->gameObject() : nullptr;
}
}  // namespace

TEST_F(WindowTest, HooksRunInOrderAndOpeningAnOpenWindowDoesNothing) {
    Asset("WinA", {});
    Asset("WinB", {});
    // The probe writes "OnPreOpen(active)" for a window that is already showing, so the plain name
    // below proves that it is still hidden when that hook runs.
    wm().OpenWindow<WinA>();
    // Creation once, then the open: contents refreshed and bound before the window shows.
    EXPECT_EQ(TakeHooks(), (Strings{"WinA:InitCtrl", "WinA:OnPreOpen", "WinA:InitMsg", "WinA:OnOpen"}));
    BaseWindow* a = wm().GetWindow("WinA");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->hasOpen);
    EXPECT_TRUE(Go(a)->activeSelf());
    EXPECT_EQ(Go(a)->name(), "Win_WinA");
    EXPECT_EQ(a->transform()->parent(), UIRootTwoD::Instance()->normalCanvas->transform());
    EXPECT_NE(a->canvasGroup, nullptr);

    wm().OpenWindow<WinB>();
    // Drops the hooks of WinB, so that the empty list after the next call speaks for the repeated
    // open alone.
    TakeHooks();
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 0);  // B went in front of A
    wm().OpenWindow<WinA>();                          // already open: nothing at all
    EXPECT_EQ(TakeHooks(), Strings{});
    // A repeated open that counted as a new one would have moved WinA behind WinB in this list and
    // to the front on screen.
    EXPECT_EQ(wm().openList, (Strings{"WinA", "WinB"}));
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 0);

    wm().CloseWindow("WinA");
    // No close animation is set, so OnClose comes within the same call and no frames are needed.
    EXPECT_EQ(TakeHooks(), (Strings{"WinA:ClearMsg", "WinA:OnPreClose", "WinA:OnClose"}));
    EXPECT_FALSE(Go(a)->activeSelf());
    EXPECT_EQ(wm().OpenWindowNames(), Strings{"WinB"});
    wm().CloseWindow<WinA>();  // closed already: nothing
    EXPECT_EQ(TakeHooks(), Strings{});
    EXPECT_EQ(trace, (Strings{"open WinA", "open WinB", "close WinA"}));
    EXPECT_EQ(fw::Trace::CollectState()["windows"], nlohmann::json({"WinB"}));
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}

TEST_F(WindowTest, GroupsCloseEachOtherButGroupZeroOnlyOnRequest) {
    Asset("WinA", {{"group", 3}, {"closeAnimType", "Scale"}, {"animTime", 0.25}});
    Asset("WinB", {{"group", 3}});
    Asset("WinC", {});
    Asset("WinD", {});
    wm().OpenWindow<WinC>();
    wm().OpenWindow<WinA>();
    wm().OpenWindow<WinD>();  // group 0 closes nobody
    EXPECT_EQ(wm().openList, (Strings{"WinC", "WinA", "WinD"}));
    TakeHooks();

    // WinB is made before its group is cleared, hence its InitCtrl ahead of WinA's close hooks.
    wm().OpenWindow<WinB>();  // made first, then closes A (with its animation) before B opens
    EXPECT_EQ(TakeHooks(), (Strings{"WinB:InitCtrl", "WinA:ClearMsg", "WinA:OnPreClose", "WinB:OnPreOpen",
                                    "WinB:InitMsg", "WinB:OnOpen"}));
    BaseWindow* a = wm().GetWindow("WinA");
    EXPECT_TRUE(Go(a)->activeSelf());  // still animating out
    // The animTime of 0.25 s is 15 frames; only then does WinA get OnClose and go inactive.
    Frames(15);
    EXPECT_EQ(TakeHooks(), Strings{"WinA:OnClose"});
    EXPECT_FALSE(Go(a)->activeSelf());

    // Group 0 holds WinC and WinD, which close in the order they were opened; WinB in group 3
    // stays.
    wm().CloseGroupWindow(0);
    EXPECT_EQ(wm().openList, Strings{"WinB"});
    EXPECT_EQ(trace, (Strings{"open WinC", "open WinA", "open WinD", "close WinA", "open WinB", "close WinC",
                              "close WinD"}));
}

TEST_F(WindowTest, ClosingANeverOpenedWindowMakesItAndFailuresAreRemembered) {
    Asset("WinA", {});
    Asset("WinB", {}, /*withComponent=*/false);
    // The window is made and left hidden. It was not open, so there are no close hooks and no
    // trace event.
    wm().CloseWindow("WinA");
    EXPECT_EQ(TakeHooks(), Strings{"WinA:InitCtrl"});
    ASSERT_NE(wm().allList["WinA"].Get(), nullptr);
    EXPECT_FALSE(Go(wm().GetWindow("WinA"))->activeSelf());
    EXPECT_TRUE(wm().openList.empty());
    EXPECT_TRUE(trace.empty());

    wm().OpenWindow("Nope");
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "Failed UIPrb_Local from ui/Win_Nope"));
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "无法获得窗口Nope资源！"));
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "open window fail window is null Nope"));
    // The log is emptied so that the next call's lines can be counted: one line instead of three
    // shows that the failed load is not tried again.
    log.Clear();
    wm().CloseWindow("Nope");  // remembered: no second load
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "open window fail window is null Nope");

    wm().OpenWindow("WinB");
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "预制上没有挂对应的脚本:WinB"));
    // The key is counted before the lookup below, since a map's [] would itself add a missing key.
    // A window without its script is remembered as a null entry.
    EXPECT_EQ(wm().allList.count("WinB"), 1u);
    EXPECT_EQ(wm().allList["WinB"].Get(), nullptr);
    EXPECT_TRUE(wm().openList.empty());
}

TEST_F(WindowTest, MasksAreReusedAndTwoMaskedWindowsGetTwo) {
    Asset("WinA", {{"mask", true}});
    Asset("WinB", {{"mask", true}});
    Asset("WinC", {});
    wm().OpenWindow<WinC>();
    wm().OpenWindow<WinA>();
    BaseWindow* a = wm().GetWindow("WinA");
    ASSERT_NE(a->mask, nullptr);
    fw::SceneObject* m = a->mask->ItemGO();
    EXPECT_EQ(m->name(), "Mask");
    EXPECT_TRUE(m->activeSelf());
    EXPECT_EQ(m->transform()->parent(), a->transform()->parent());
    // WinC has index 0, the mask 1 and WinA 2: the mask covers what lies under its window but not
    // the window itself.
    EXPECT_EQ(m->transform()->GetSiblingIndex() + 1, a->transform()->GetSiblingIndex());  // right behind A
    EXPECT_EQ(m->transform()->GetSiblingIndex(), 1);                                      // in front of C

    wm().CloseWindow<WinA>();
    EXPECT_EQ(a->mask, nullptr);
    EXPECT_FALSE(m->activeSelf());
    wm().OpenWindow<WinA>();
    EXPECT_EQ(a->mask->ItemGO(), m);  // the same mask again
    // WinA is still open and holds the first mask, so WinB needs a second one.
    wm().OpenWindow<WinB>();
    BaseWindow* b = wm().GetWindow("WinB");
    ASSERT_NE(b->mask, nullptr);
    EXPECT_NE(b->mask->ItemGO(), m);
    EXPECT_EQ(wm().maskItemViewList.size(), 2u);
    EXPECT_EQ(b->mask->ItemGO()->transform()->GetSiblingIndex() + 1, b->transform()->GetSiblingIndex());
    EXPECT_EQ(a->mask->State, UIMaskState::Use);

    // Freed masks serve whichever masked window opens next; the list does not grow.
    wm().CloseWindow<WinA>();
    wm().CloseWindow<WinB>();
    // The windows come back in the other order, so reuse must not depend on a mask going to the
    // window that had it before.
    wm().OpenWindow<WinB>();
    wm().OpenWindow<WinA>();
    EXPECT_EQ(wm().maskItemViewList.size(), 2u);
}

TEST_F(WindowTest, PositionAnimationRunsOnUnscaledTimeWhileTheGameIsPaused) {
    Asset("WinA", {{"openAnimType", "Position"},
                   {"closeAnimType", "Position"},
                   {"animTime", 0.5},
                   {"defaultPos", {0, -1334, 0}},
                   {"openPos", {0, 0, 0}}});
    // Scaled time stands still from here on; an animation that used it would never leave its
    // start.
    engine().time().SetTimeScale(0);
    wm().OpenWindow<WinA>();
    BaseWindow* a = wm().GetWindow("WinA");
    // The start position is set within the open call, before the first frame, so the window does
    // not flash up at openPos.
    EXPECT_FLOAT_EQ(a->transform()->localPosition().y, -1334);
    TakeHooks();
    Frames(15);
    // Halfway through, the test asks only for a value between the two ends, so it does not depend
    // on the easing curve.
    float mid = a->transform()->localPosition().y;
    EXPECT_GT(mid, -1334);
    EXPECT_LT(mid, 0);
    Frames(14);
    EXPECT_EQ(TakeHooks(), Strings{});  // 29 frames: not yet
    Frames(1);
    EXPECT_EQ(TakeHooks(), Strings{"WinA:OnOpen"});  // 0.5 s of real time
    EXPECT_FLOAT_EQ(a->transform()->localPosition().y, 0);

    wm().CloseWindow<WinA>();
    TakeHooks();
    Frames(30);
    EXPECT_EQ(TakeHooks(), Strings{"WinA:OnClose"});
    // Closing runs the same way back, from openPos to defaultPos.
    EXPECT_FLOAT_EQ(a->transform()->localPosition().y, -1334);
    EXPECT_FALSE(Go(a)->activeSelf());
}

TEST_F(WindowTest, ReversingAnAnimationKillsItsCompletion) {
    Asset("WinA", {{"openAnimType", "Alpha"}, {"closeAnimType", "ScaleAndAlpha"}, {"animTime", 0.5}});
    wm().OpenWindow<WinA>();
    BaseWindow* a = wm().GetWindow("WinA");
    EXPECT_FLOAT_EQ(a->canvasGroup->alpha(), 0);
    Frames(10);
    wm().CloseWindow<WinA>();  // still opening: its OnOpen never comes
    Frames(10);
    wm().OpenWindow<WinA>();  // still closing: its OnClose never comes, it stays active
    // Each animation takes 30 frames. The first open would have ended at frame 30 and the close at
    // frame 40; these frames run to 60, so a completion left alive would show up in the hooks.
    Frames(40);
    Strings h = TakeHooks();
    EXPECT_EQ(std::count(h.begin(), h.end(), "WinA:OnOpen"), 1);
    EXPECT_EQ(std::count(h.begin(), h.end(), "WinA:OnClose"), 0);
    EXPECT_TRUE(Go(a)->activeSelf());
    // The broken-off close was also working on the scale, which an Alpha open does not animate, so
    // reopening has to put it back to 1.
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1);
}

TEST_F(WindowTest, CustomAnimationOpensAtOnceWithAnErrorLine) {
    Asset("WinA", {{"openAnimType", "Custom"}, {"windowType", "Modal"}});
    wm().OpenWindow<WinA>();
    // OnOpen is the last hook although no frame has run: Custom leaves no animation to wait for.
    EXPECT_EQ(TakeHooks().back(), "WinA:OnOpen");
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "未实现"));
    EXPECT_EQ(wm().GetWindow("WinA")->transform()->parent()->gameObject()->name(), "ModalPanel");
}

TEST_F(WindowTest, TapOutsideClosesOnceWithTheCloseAnimation) {
    Asset("WinA", {{"closeOnEmpty", true}, {"closeAnimType", "Scale"}, {"animTime", 0.3}});
    wm().OpenWindow<WinA>();
    BaseWindow* a = wm().GetWindow("WinA");
    ASSERT_TRUE(a->emptyClose);
    EXPECT_EQ(a->emptyClose->name(), "EmptyClose");
    EXPECT_EQ(a->emptyClose->transform()->GetSiblingIndex(), 0);  // behind the window's content
    TakeHooks();

    // The content panel is hit before the close object behind it, so the tap does not count as
    // outside.
    Tap("NormalPanel/Win_WinA/Root/Content");  // on the content: stays open
    EXPECT_TRUE(a->hasOpen);
    // The close object covers the canvas; tap it away from the content.
    auto& ui = engine().Service<fw::UISystem>();
    fw::Vector2 corner{20, 20};
    // Makes sure that the corner really hits the close object, well clear of the 200 x 200 panel
    // in the middle, before the tap relies on it.
    ASSERT_EQ(ui.Raycast(corner), a->emptyClose.Get());
    auto tapAt = [&](fw::Vector2 p) {
        engine().input().QueuePointer(fw::PointerEvent::Kind::Down, p);
        Frames(1);
        engine().input().QueuePointer(fw::PointerEvent::Kind::Up, p);
        Frames(1);
    };
    tapAt(corner);
    EXPECT_FALSE(a->hasOpen);
    // The close animation lasts 18 frames and this tap takes two, so it falls inside. Each close
    // hook must still appear just once below.
    tapAt(corner);  // during the close animation: nothing more
    Frames(20);
    EXPECT_EQ(TakeHooks(), (Strings{"WinA:ClearMsg", "WinA:OnPreClose", "WinA:OnClose"}));
    EXPECT_EQ(trace, (Strings{"open WinA", "close WinA"}));
    EXPECT_FALSE(Go(a)->activeSelf());
}

TEST_F(WindowTest, InstanceMakesTheWindowWithoutOpeningItAndASecondRootGoes) {
    Asset("WinA", {});
    engine();
    WinA* a = WinA::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(WinA::Instance(), a);
    EXPECT_FALSE(a->hasOpen);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // Two calls of Instance gave a single InitCtrl, so the window was made once.
    EXPECT_EQ(TakeHooks(), Strings{"WinA:InitCtrl"});

    UIRootTwoD* first = UIRootTwoD::Instance();
    ASSERT_NE(first, nullptr);
    auto pf = engine().resources().LoadPrefab("ui/UIRoot");
    fw::SceneObject* second = engine().resources().Instantiate(pf.get(), engine().scene(), nullptr);
    // Either outcome is accepted, no object or a destroyed one; what counts is that the first root
    // remains the instance.
    EXPECT_TRUE(second == nullptr || second->IsDestroyed());
    EXPECT_TRUE(log.Contains(fw::LogLevel::Info, " UIRoot2D Already Awaked !!! "));
    EXPECT_EQ(UIRootTwoD::Instance(), first);
    EXPECT_FLOAT_EQ(first->NormalCanvasSize().x, 750);
}

TEST_F(WindowTest, EscapeClosesTheNewestWindowATapOutsideWouldClose) {
    Asset("WinA", {{"closeOnEmpty", true}});
    Asset("WinB", {{"closeOnEmpty", false}});
    wm().OpenWindow<WinA>();
    wm().OpenWindow<WinB>();
    Frames(1);
    // Key down and key up each get a frame of their own, so one call is one press.
    auto press = [&] {
        engine().input().QueueKey("escape", true);
        Frames(1);
        engine().input().QueueKey("escape", false);
        Frames(1);
    };
    press();  // WinB is newer but not closable that way: WinA goes
    EXPECT_FALSE(wm().GetWindow("WinA")->hasOpen);
    EXPECT_TRUE(wm().GetWindow("WinB")->hasOpen);
    press();  // nothing closable is left
    EXPECT_TRUE(wm().GetWindow("WinB")->hasOpen);
    // False reports that nothing was closed; WinB is open but does not allow it.
    EXPECT_FALSE(wm().CloseTopClosable());
}
