// Sequences: steps laid out with Append, Join, AppendInterval and AppendCallback, driven on one
// clock; killed, completed, rewound, or stopped by a destroyed target.

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using fw::test::TweenFixture;

namespace {

// Gives each test one object at scale (1, 1, 1) and a list of callback names, so a test can check
// both where the scale is and which completions have run, in order.
class SequenceFixture : public TweenFixture {
  protected:
    // A wobble: y down while x goes up, then the other way, then back to 1; a pause; a call.
    SequenceHandle Wobble() {
        // Axis 0 is x and axis 1 is y. Each Join starts together with the Append before it, so the
        // timeline is three pairs of 0.1 s, a pause of 0.1 s and the call at 0.4 s. The linear
        // ease lets the tests work out values in the middle of a step.
        Transform* t = o->transform();
        SequenceHandle s = tweens.Sequence();
        s.Append(tweens.ScaleAxis(t, 1, 0.8f, 0.1f).SetEase(Ease::Linear))
            .Join(tweens.ScaleAxis(t, 0, 1.2f, 0.1f).SetEase(Ease::Linear))
            .Append(tweens.ScaleAxis(t, 1, 1.2f, 0.1f).SetEase(Ease::Linear))
            .Join(tweens.ScaleAxis(t, 0, 0.8f, 0.1f).SetEase(Ease::Linear))
            .Append(tweens.ScaleAxis(t, 1, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete([this] {
                events.push_back("last step");
            }))
            .Join(tweens.ScaleAxis(t, 0, 1.0f, 0.1f).SetEase(Ease::Linear))
            .AppendInterval(0.1f)
            .AppendCallback([this] { events.push_back("call"); });
        // Belongs to the sequence, unlike the OnComplete on the last y step: that one fires at 0.3
        // s, this one after the call at 0.4 s.
        s.OnComplete([this] { events.push_back("complete"); });
        return s;
    }
    Vector3 scale() const { return o->transform()->localScale(); }

    // The scene comes from the base fixture, which is constructed before this member.
    SceneObject* o = scene.CreateObject("o");
    std::vector<std::string> events;
};

TEST_F(SequenceFixture, StepsRunInTurnEachFromWhereThePreviousLeftOff) {
    SequenceHandle s = Wobble();
    // 3 x 0.1 s of pairs plus 0.1 s of pause; the joined steps add no length.
    EXPECT_NEAR(s.Duration(), 0.4, 1e-6);
    // 0.05 s is half of the first pair: x has gone from 1 halfway to 1.2, y from 1 halfway to 0.8.
    Frames(3);
    EXPECT_NEAR(scale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(scale().y, 0.9f, 1e-4f);
    Frames(6);  // 0.15 s: halfway through the second pair, which started at (1.2, 0.8)
    EXPECT_NEAR(scale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(scale().y, 1.0f, 1e-4f);
    Frames(9);  // 0.3 s: the last pair has ended exactly
    EXPECT_EQ(scale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(events, (std::vector<std::string>{"last step"}));
    // 23 frames are about 0.383 s, still inside the pause, so nothing new may have been recorded.
    Frames(5);
    EXPECT_EQ(events.size(), 1u);
    Frames(1);  // 0.4 s
    EXPECT_EQ(events, (std::vector<std::string>{"last step", "call", "complete"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

TEST_F(SequenceFixture, KillEndsEveryStepWithoutCompletionsOrCalls) {
    SequenceHandle s = Wobble();
    // About 0.133 s, inside the second pair, so steps that have ended, are running and have yet to
    // start are all present at the kill.
    Frames(8);
    const Vector3 at = scale();
    s.Kill();
    Frames(60);
    EXPECT_EQ(scale(), at);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

TEST_F(SequenceFixture, KillWithCompleteRunsTheRestInOrder) {
    SequenceHandle s = Wobble();
    Frames(2);
    // Steps that had not begun are run to their ends in order, which is why the scale lands on the
    // last pair's target and the callbacks keep their normal order.
    s.Kill(true);
    EXPECT_EQ(scale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(events, (std::vector<std::string>{"last step", "call", "complete"}));
    Frames(30);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(SequenceFixture, DestroyedTargetStopsTheWholeSequenceQuietly) {
    SequenceHandle s = Wobble();
    Frames(8);
    // The pause and the call have no target of their own, yet they end with the steps that lost
    // theirs. The test must not read scale() after this, since a frame frees the object.
    scene.Destroy(o);
    Frames(60);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

TEST_F(SequenceFixture, RewindPutsEveryStepBackAndPlayReplaysIt) {
    SequenceHandle s = Wobble();
    Frames(9);
    // By now the first pair has ended and the second is running; both have to be undone to get
    // back to the scale from before the first step.
    s.Rewind();
    EXPECT_EQ(scale(), (Vector3{1, 1, 1}));
    EXPECT_FALSE(s.IsPlaying());
    Frames(10);
    EXPECT_EQ(scale(), (Vector3{1, 1, 1}));
    s.Play();
    Frames(3);
    EXPECT_NEAR(scale().x, 1.1f, 1e-4f);
    // Together with the 3 frames before, this is the full 0.4 s counted from Play. The callbacks
    // appear once because the rewind came before any of them was due.
    Frames(21);
    EXPECT_EQ(events, (std::vector<std::string>{"last step", "call", "complete"}));
}

TEST_F(SequenceFixture, StepsFollowTheSequenceNotTheirOwnControls) {
    TweenHandle step = tweens.Scale(o->transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    SequenceHandle s = tweens.Sequence().Append(step);
    // A step reports the state of its sequence, so it follows the Pause and Play below.
    EXPECT_TRUE(step.IsPlaying());
    step.Kill();  // ignored: a step is controlled through its sequence
    s.Pause();
    EXPECT_TRUE(step.IsActive());
    EXPECT_FALSE(step.IsPlaying());
    s.Play();
    // One full second: reaching scale 2 shows that the earlier Kill on the step had no effect.
    Frames(60);
    EXPECT_EQ(scale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(step.IsActive());
}

TEST_F(SequenceFixture, StepsThatCannotJoinAreRefusedWithAWarning) {
    LogCapture log;
    TweenHandle running = tweens.Scale(o->transform(), 2.0f, 1.0f);
    Frames(1);
    SequenceHandle a = tweens.Sequence();
    SequenceHandle b = tweens.Sequence();
    // Kept unstarted, because only a tween that has not run yet can become a step.
    TweenHandle fresh = tweens.Value(0, 1, 1.0f, nullptr);
    a.Append(running);  // already started
    a.Append(a);        // itself
    a.Append(fresh);
    b.Append(fresh);          // already in a
    b.Append(TweenHandle());  // empty
    // Accepted without a warning; it sets up the cycle that the next line must refuse. The five
    // warnings come from the other appends, except the first one of fresh.
    b.Append(a);
    a.Append(b);  // would contain itself through b
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
    // Only fresh counts towards the length; the refused appends have added nothing.
    EXPECT_NEAR(a.Duration(), 1.0, 1e-9);
    EXPECT_TRUE(running.IsPlaying());
    Frames(59);
    EXPECT_FALSE(running.IsActive());  // it kept running on its own
}

TEST_F(SequenceFixture, StepThatCompletesItsSequenceFromItsCallbackCompletesEachOnce) {
    int stepsDone = 0, sequenceDone = 0;
    SequenceHandle s = tweens.Sequence();
    s.Append(tweens.Value(0, 1, 0.1f, nullptr).OnComplete([&] {
         ++stepsDone;
         // Runs while the first step is in the middle of completing. The kill must finish the
         // second step and the sequence without completing the first step again.
         s.Kill(true);
     })).Append(tweens.Value(0, 1, 0.1f, nullptr).OnComplete([&] { ++stepsDone; }));
    s.OnComplete([&] { ++sequenceDone; });
    // Longer than the 0.2 s of both steps, so a second completion from the normal clock would show
    // in the counts.
    Frames(20);
    EXPECT_EQ(stepsDone, 2);
    EXPECT_EQ(sequenceDone, 1);
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

TEST_F(SequenceFixture, EmptySequenceAndCallsAtTimeZeroComplete) {
    int calls = 0, done = 0;
    // The returned handle is dropped; the manager keeps running the sequence without it.
    tweens.Sequence().OnComplete([&] { ++done; });
    tweens.Sequence().AppendCallback([&] { ++calls; }).AppendInterval(0.5f).AppendCallback([&] { ++calls; });
    // Nothing completes while the sequence is being built: the empty one and the call at time zero
    // both wait for the first tick.
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(calls, 1);
    // Frame 30 is 0.5 s, where the interval ends and the second call is due.
    Frames(29);
    EXPECT_EQ(calls, 2);
}

}  // namespace
