// Kill, complete, rewind, pause and the safety of handles that outlived their tween or manager.

#include <memory>

#include "TweenFixture.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using fw::test::TweenFixture;

namespace {

TEST_F(TweenFixture, KillStopsWhereItIsWithoutCompletion) {
    float value = 0;
    int updates = 0, done = 0;
    TweenHandle h = tweens.Value(0, 10, 1.0f, [&](float v) { value = v; })
                        .SetEase(Ease::Linear)
                        .OnUpdate([&] { ++updates; })
                        .OnComplete([&] { ++done; });
    // Half of the second on a linear ease from 0 to 10 gives 5, with one OnUpdate per frame.
    Frames(30);
    h.Kill();
    // Read after the kill, so a jump to the end value would show up here as 10.
    const float at = value;
    EXPECT_NEAR(at, 5.0f, 1e-3f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Frames(60);
    EXPECT_EQ(value, at);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

TEST_F(TweenFixture, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    SceneObject* o = scene.CreateObject("o");
    int done = 0;
    // Not even started yet (it waits for its delay): the start is read, then the end written.
    TweenHandle h = tweens.MoveLocal(o->transform(), {1, 2, 3}, 1.0f).SetDelay(5).OnComplete([&] { ++done; });
    Frames(2);
    // Skips what is left of the 5 s delay as well as the move itself.
    h.Kill(true);
    EXPECT_EQ(o->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(done, 1);
    h.Kill(true);
    // 400 frames are about 6.7 s, longer than delay and duration together, so a completion left on
    // the clock would fire within them.
    Frames(400);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, RewindGoesBackToTheStartAndPausesUntilPlay) {
    SceneObject* o = scene.CreateObject("o");
    o->transform()->SetLocalPosition({1, 1, 1});
    int done = 0;
    TweenHandle h = tweens.MoveLocal(o->transform(), {5, 1, 1}, 1.0f).OnComplete([&] { ++done; });
    Frames(30);
    // A linear ease would be at 3 by now; the loose bound only proves that the move is well under
    // way before the rewind.
    EXPECT_GT(o->transform()->localPosition().x, 2.0f);
    h.Rewind();
    EXPECT_EQ(o->transform()->localPosition(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(h.Elapsed(), 0.0);
    // Half a second that must not count, because the rewound tween stays paused.
    Frames(30);
    EXPECT_EQ(o->transform()->localPosition(), (Vector3{1, 1, 1}));
    h.Play();
    EXPECT_TRUE(h.IsPlaying());
    // Neither the 30 frames before the rewind nor the 30 paused ones count: completion comes 60
    // frames after Play.
    Frames(59);
    EXPECT_EQ(done, 0);
    Frames(1);  // a whole duration after Play
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->transform()->localPosition(), (Vector3{5, 1, 1}));
}

TEST_F(TweenFixture, PauseHoldsTheValueAndTheClock) {
    float value = 0;
    TweenHandle h = tweens.Value(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Frames(15);
    h.Pause();
    const float at = value;
    Frames(100);
    EXPECT_EQ(value, at);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    // 15 frames before the pause and 45 after it make the full second; the 100 paused frames add
    // nothing.
    Frames(45);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenFixture, StaleHandlesDoNothingEvenWhenTheirSlotIsReused) {
    int firstDone = 0, secondDone = 0;
    TweenHandle first = tweens.Value(0, 1, 0.1f, nullptr).OnComplete([&] { ++firstDone; });
    // 0.1 s, so the first tween completes and gives up its slot.
    Frames(6);
    ASSERT_EQ(firstDone, 1);
    float second = 0;
    TweenHandle h2 = tweens.Value(0, 1, 1.0f, [&](float v) { second = v; }).OnComplete([&] { ++secondDone; });
    ASSERT_EQ(h2.id().slot, first.id().slot);  // the slot was reused: the case this test is about
    // Same slot but unequal handles: this difference is what keeps the old handle away from the
    // new tween.
    EXPECT_NE(h2, first);

    // Everything through the old handle is a no-op and leaves the new tween alone.
    first.Kill();
    first.Kill(true);
    first.Rewind();
    first.Pause();
    // The setters can still be chained on a stale handle. Had the callback reached the new tween,
    // firstDone would end at 11 instead of 1.
    first.SetEase(Ease::InSine).SetDelay(3).OnComplete([&] { firstDone += 10; });
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_EQ(first.Elapsed(), 0.0);
    EXPECT_TRUE(h2.IsPlaying());
    Frames(60);
    EXPECT_EQ(second, 1.0f);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(firstDone, 1);

    // An empty handle is just as safe.
    TweenHandle none;
    none.Kill(true);
    none.Rewind();
    none.OnUpdate([] {});
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenFixture, HandlesOfAGoneEngineNeverReachANewOne) {
    TweenHandle old;
    {
        // Lives only inside this block, so the handle outlives the whole manager and not just its
        // tween.
        Engine other;
        old = other.Service<TweenManager>().Value(0, 1, 1.0f, nullptr);
        EXPECT_TRUE(old.IsActive());
    }
    EXPECT_FALSE(old.IsActive());
    // Must not touch the manager, which has been destroyed with its engine.
    old.Kill();

    // A fresh engine whose first tween has the same slot and generation as the old handle.
    Engine fresh;
    TweenHandle h = fresh.Service<TweenManager>().Value(0, 1, 1.0f, nullptr);
    // With slot and generation equal, those two numbers cannot tell the tweens apart; the handle
    // also has to know which manager it came from. The asserts make sure the test really sets up
    // that case.
    ASSERT_EQ(h.id().slot, old.id().slot);
    ASSERT_EQ(h.id().generation, old.id().generation);
    old.Kill();
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenFixture, MissingTargetsAreRefusedWithAnErrorLine) {
    LogCapture log;
    EXPECT_FALSE(tweens.Move(nullptr, {1, 1, 1}, 1.0f).IsActive());
    EXPECT_FALSE(tweens.ShakePosition(nullptr, 1.0f, 0.5f).IsActive());
    // Here the getter is the missing part: without it the tween could not read its start value.
    EXPECT_FALSE(tweens
                     .To(
                         std::function<float()>(), [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    SceneObject* o = scene.CreateObject("o");
    // Valid axes are 0 to 2, so 3 is refused even though the target exists.
    EXPECT_FALSE(tweens.ScaleAxis(o->transform(), 3, 1.0f, 1.0f).IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    // A refused call leaves no tween behind in the manager.
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

}  // namespace
