// One-shot timers and timed routines (the host of the game's waiting routines).

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "TweenFixture.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using fw::test::TweenFixture;

namespace {

// Has no behaviour; a routine only needs a component whose lifetime it can be tied to.
struct Host : Component {};

struct TimerCase {
    float dt;
    float delay;
    int tick;  // the frame on which the timer fires
    // Lets the test framework print a failing case in words instead of as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const TimerCase& c) {
        return os << c.delay << " s at " << c.dt << " s per frame";
    }
};

// The base is already a test fixture, so the parameter is mixed in through the interface class
// instead of TestWithParam.
class TimerTicks : public TweenFixture, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTicks, FiresOnceOnTheTickThatReachesTheDelay) {
    const TimerCase c = GetParam();
    std::vector<long> fired;
    // Stores the frame number rather than counting, so one comparison below checks both when the
    // timer fired and that it fired once.
    TimerHandle h = tweens.DelayedCall(c.delay, [&] { fired.push_back(engine.time().frameCount()); });
    EXPECT_TRUE(h.IsActive());
    // The five extra frames would expose a timer that fires again.
    Frames(c.tick + 5, c.dt);
    EXPECT_EQ(fired, std::vector<long>{c.tick});
    EXPECT_FALSE(h.IsActive());
}

// The frame times are rounded floats, so adding them up can fall just short of the delay; the
// timer still has to fire on the exact tick, not one later.
INSTANTIATE_TEST_SUITE_P(Delays, TimerTicks,
                         ::testing::Values(TimerCase{1.0f / 60, 1.0f, 60}, TimerCase{0.02f, 1.0f, 50},
                                           TimerCase{1.0f / 60, 0.5f, 30}, TimerCase{1.0f / 60, 1.3f, 78},
                                           TimerCase{1.0f / 60, 0.0f, 1}));

TEST_F(TweenFixture, UnscaledTimersIgnoreTheTimeScale) {
    engine.time().SetTimeScale(0.2f);
    int scaled = 0, unscaled = 0;
    tweens.DelayedCall(0.03f, [&] { ++scaled; });
    // The last argument true selects real time for this timer.
    tweens.DelayedCall(
        0.03f, [&] { ++unscaled; }, true);
    // Two frames are about 0.033 s of real time, past the delay, but only 2/300 s of game time.
    Frames(2);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    Frames(7);  // 9 frames x 1/300 s of game time
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenFixture, KilledTimersNeverFireAndCallbacksMayChangeTheTable) {
    std::vector<int> fired;
    // Declared before the first callback, which captures it by reference; it is assigned further
    // down, before any frame runs.
    TimerHandle third;
    tweens.DelayedCall(0.5f, [&] {
        fired.push_back(1);
        third.Kill();  // due in this same frame, later in the list
        // A zero delay asked for while timers are firing is due on the next tick, so 4 appears in
        // frame 31 and not in frame 30.
        tweens.DelayedCall(0.0f, [&] { fired.push_back(4); });
    });
    tweens.DelayedCall(0.5f, [&] { fired.push_back(2); });
    third = tweens.DelayedCall(0.5f, [&] { fired.push_back(3); });
    TimerHandle killed = tweens.DelayedCall(0.2f, [&] { fired.push_back(5); });
    killed.Kill();
    // A second kill through the same handle does nothing.
    killed.Kill();
    Frames(30);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 4}));

    tweens.DelayedCall(1.0f, [&] { fired.push_back(6); });
    EXPECT_EQ(tweens.activeTimerCount(), 1);
    tweens.KillAllTimers();
    Frames(70);
    // Still the three entries 1, 2 and 4: the timer for 6 was removed before its second had
    // passed.
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(tweens.activeTimerCount(), 0);
}

TEST_F(TweenFixture, BadTimerDelaysAreReportedAndFireNextFrame) {
    LogCapture log;
    int fired = 0;
    // A bad delay is logged but the callback is kept, so code waiting for it still gets its call.
    tweens.DelayedCall(std::nanf(""), [&] { ++fired; });
    tweens.DelayedCall(-1, [&] { ++fired; });
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    Frames(1);
    EXPECT_EQ(fired, 2);
}

// A routine in the shape of "wait, then act": the first call runs at once and asks for a wait.
std::function<float()> WaitThen(float seconds, std::function<void()> action) {
    // The values are captured by copy because the routine outlives this call. The lambda is
    // mutable so that waited persists between steps; a returned number is the next wait, a
    // negative one ends the routine.
    return [seconds, action, waited = false]() mutable -> float {
        if (!waited) {
            waited = true;
            return seconds;
        }
        action();
        return -1;
    };
}

TEST_F(TweenFixture, RoutineWaitsBetweenCallsAndEnds) {
    long actedAt = -1;
    RoutineHandle r = tweens.StartRoutine(WaitThen(0.5f, [&] { actedAt = engine.time().frameCount(); }));
    EXPECT_TRUE(r.IsRunning());
    // The action is due at frame 30, 0.5 s at 60 frames per second; the extra frames would reveal
    // a late end.
    Frames(40);
    EXPECT_EQ(actedAt, 30);
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(tweens.runningRoutineCount(), 0);

    // A wait of 0 means "next frame"; the first call is immediate.
    int calls = 0;
    RoutineHandle every = tweens.StartRoutine([&] {
        ++calls;
        return 0.0f;
    });
    // The first call has already happened inside StartRoutine, before any frame; five frames then
    // make six.
    EXPECT_EQ(calls, 1);
    Frames(5);
    EXPECT_EQ(calls, 6);
    every.Stop();
    Frames(5);
    EXPECT_EQ(calls, 6);
}

TEST_F(TweenFixture, RoutineMayStopItselfFromInsideItsStep) {
    // Like a leave routine: waits 0.5 s, acts, stops itself through the host.
    int calls = 0;
    // Captured by reference and still empty during the first step, which runs inside StartRoutine
    // before the assignment. That is why the step stops itself on its second call.
    RoutineHandle self;
    self = tweens.StartRoutine([&] {
        if (++calls == 2) self.Stop();
        // After Stop this wait is disregarded: 120 frames would have room for more steps, yet the
        // count stays at 2.
        return 0.5f;
    });
    Frames(120);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(TweenFixture, RoutinesEndOnNegativeOrNaNAndOnlyStartWhenAsked) {
    int calls = 0;
    RoutineHandle once = tweens.StartRoutine([&] {
        ++calls;
        return -1.0f;
    });
    // The single step ran inside StartRoutine, so the handle is already finished when the caller
    // gets it.
    EXPECT_FALSE(once.IsRunning());
    RoutineHandle nan = tweens.StartRoutine([&] {
        ++calls;
        return std::nanf("");
    });
    EXPECT_FALSE(nan.IsRunning());
    Frames(3);
    EXPECT_EQ(calls, 2);
    LogCapture log;
    // An empty function cannot be called, so it is refused with an error line and a handle that is
    // not running.
    EXPECT_FALSE(tweens.StartRoutine(std::function<float()>()).IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "StartRoutine"));
}

TEST_F(TweenFixture, RoutineOfADestroyedOwnerStops) {
    SceneObject* o = scene.CreateObject("delegator");
    Host* host = o->AddComponent<Host>();
    int calls = 0;
    RoutineHandle r = tweens.StartRoutine(
        [&] {
            ++calls;
            return 0.1f;
        },
        Handle<Component>(host));
    // 12 frames are 0.2 s: one call at once, one at 0.1 s and one at 0.2 s.
    Frames(12);
    EXPECT_EQ(calls, 3);
    scene.Destroy(o);
    Frames(30);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(r.IsRunning());

    // Started on an owner that is already destroyed: nothing runs.
    LogCapture log;
    SceneObject* gone = scene.CreateObject("gone");
    // No frame runs afterwards, so the pointer can still be wrapped in a handle, which then reads
    // as dead. Even the immediate first step must be withheld.
    scene.Destroy(gone);
    int never = 0;
    EXPECT_FALSE(tweens.StartRoutine([&] { return static_cast<float>(++never); }, Handle<SceneObject>(gone))
                     .IsRunning());
    EXPECT_EQ(never, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(TweenFixture, UnscaledRoutineRunsAtTimeScaleZero) {
    // Game time stands still, so the scaled routine makes its immediate first step but its wait
    // cannot run out.
    engine.time().SetTimeScale(0);
    long scaledAt = -1, unscaledAt = -1;
    tweens.StartRoutine(WaitThen(0.5f, [&] { scaledAt = engine.time().frameCount(); }));
    // The argument true makes the wait run on real time, which reaches 0.5 s at frame 30.
    tweens.StartRoutine(WaitThen(0.5f, [&] { unscaledAt = engine.time().frameCount(); }), true);
    Frames(60);
    EXPECT_EQ(unscaledAt, 30);
    EXPECT_EQ(scaledAt, -1);
}

}  // namespace
