// When tweens start, advance and end: exact completion on the tick that reaches the duration,
// with float frame times, with the time scale, delays and zero durations.

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using fw::test::TweenFixture;

namespace {

struct Hook : Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

struct CompletionCase {
    float dt;        // frame length, seconds
    float duration;  // tween length, seconds
    int ticks;       // the frame on which it must complete
    friend std::ostream& operator<<(std::ostream& os, const CompletionCase& c) {
        return os << c.duration << " s at " << c.dt << " s per frame";
    }
};

class ExactCompletion : public TweenFixture, public ::testing::WithParamInterface<CompletionCase> {};

// Sixty float steps of 1/60 s, fifty of 0.02 s and so on sum to a hair off the duration; the
// tween must complete on the tick that reaches it, neither one early nor one late, and land on
// its target exactly (a count-up to 83 shows 83).
TEST_P(ExactCompletion, CompletesOnTheTickThatReachesTheDurationOnItsTarget) {
    const CompletionCase c = GetParam();
    float last = -1;
    int updates = 0, completions = 0;
    TweenHandle h = tweens.Value(0, 83, c.duration, [&](float v) { last = v; })
                        .SetEase(Ease::Flash)
                        .OnUpdate([&] { ++updates; })
                        .OnComplete([&] { ++completions; });
    Frames(c.ticks - 1, c.dt);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_LT(last, 83.0f);
    EXPECT_EQ(updates, c.ticks - 1);
    Frames(1, c.dt);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(last, 83.0f);
    EXPECT_EQ(std::to_string(static_cast<int>(last)), "83");
    EXPECT_FALSE(h.IsActive());
    Frames(3, c.dt);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, c.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, ExactCompletion,
    ::testing::Values(CompletionCase{1.0f / 60, 1.0f, 60}, CompletionCase{1.0f / 30, 1.0f, 30},
                      CompletionCase{0.02f, 1.0f, 50}, CompletionCase{0.1f, 1.0f, 10},
                      CompletionCase{1.0f / 60, 0.4f, 24}, CompletionCase{1.0f / 60, 0.3f, 18},
                      CompletionCase{0.02f, 120.0f, 6000}, CompletionCase{1.0f / 60, 120.0f, 7200}));

TEST_F(TweenFixture, TransformTweenEndsExactlyOnItsTargetAndFollowsTheEase) {
    SceneObject* o = scene.CreateObject("o");
    const Vector3 target{0.1f, 0.7f, -3.3f};
    tweens.MoveLocal(o->transform(), target, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(o->transform()->localPosition().y, 0.35f, 1e-4f);
    Frames(30);
    EXPECT_EQ(o->transform()->localPosition(), target);

    // Default ease: quadratic ease-out, three quarters of the way at half time.
    o->transform()->SetLocalPosition({});
    tweens.MoveLocal(o->transform(), {4, 0, 0}, 1.0f);
    Frames(30);
    EXPECT_NEAR(o->transform()->localPosition().x, 3.0f, 1e-3f);
}

TEST_F(TweenFixture, UnscaledTweensRunWhileTheTimeScaleStopsScaledOnes) {
    engine.time().SetTimeScale(0);
    float scaled = 0, unscaled = 0;
    int scaledDone = 0, unscaledDone = 0;
    tweens.Value(0, 1, 1.0f, [&](float v) { scaled = v; }).OnComplete([&] { ++scaledDone; });
    tweens.Value(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetUnscaledTime().OnComplete([&] {
        ++unscaledDone;
    });
    Frames(59);
    EXPECT_EQ(unscaledDone, 0);
    Frames(1);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(scaledDone, 0);

    // At half speed the scaled tween needs two seconds of frames from here.
    engine.time().SetTimeScale(0.5f);
    Frames(119);
    EXPECT_EQ(scaledDone, 0);
    Frames(1);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(TweenFixture, DelayWaitsThenReadsTheStartValue) {
    float value = 10;
    int done = 0;
    TweenHandle h = tweens.To([&] { return value; }, [&](float v) { value = v; }, 20.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetDelay(0.5f)
                        .OnComplete([&] { ++done; });
    Frames(15);
    EXPECT_TRUE(h.IsPlaying());  // waiting counts as playing
    value = 0;                   // changed during the delay: the tween starts from here
    Frames(15);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    Frames(29);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(value, 20.0f);
}

TEST_F(TweenFixture, ZeroDurationCompletesOnceInTheNextFrame) {
    std::vector<std::string> events;
    float value = 0;
    tweens.Value(3, 7, 0.0f, [&](float v) { value = v; })
        .OnUpdate([&] { events.push_back("update"); })
        .OnComplete([&] { events.push_back("complete"); });
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "complete"}));
    Frames(2);
    EXPECT_EQ(events.size(), 2u);

    // Also while the scaled clock is stopped.
    engine.time().SetTimeScale(0);
    int done = 0;
    tweens.Value(0, 1, 0.0f, nullptr).OnComplete([&] { ++done; });
    Frames(1);
    EXPECT_EQ(done, 1);
}

// A tween started during a frame (a contact, an update) counts from that frame: the frame's time
// had already passed when it was made. A 1 s pick-up started at frame N completes at N + 60.
TEST_F(TweenFixture, TweenStartedDuringAFrameCompletesExactlyItsDurationLater) {
    Hook* hook = scene.CreateObject("hook")->AddComponent<Hook>();
    long startedAt = -1, completedAt = -1;
    hook->onUpdate = [&] {
        if (engine.time().frameCount() != 5) return;
        startedAt = engine.time().frameCount();
        tweens.Value(0, 1, 1.0f, nullptr).OnComplete([&] { completedAt = engine.time().frameCount(); });
    };
    Frames(100);
    EXPECT_EQ(startedAt, 5);
    EXPECT_EQ(completedAt, 65);
}

TEST_F(TweenFixture, ChainedTweenStartsWhereThePreviousEndedWithoutLosingAFrame) {
    SceneObject* o = scene.CreateObject("o");
    long end = -1;
    o->transform()->SetLocalScale({0, 0, 0});
    tweens.Scale(o->transform(), 1.2f, 0.4f).OnComplete([&] {
        EXPECT_EQ(o->transform()->localScale(), (Vector3{1.2f, 1.2f, 1.2f}));
        tweens.Scale(o->transform(), 1.0f, 0.3f).OnComplete([&] { end = engine.time().frameCount(); });
    });
    Frames(41);
    EXPECT_EQ(end, -1);
    EXPECT_GT(o->transform()->localScale().x, 1.0f);
    Frames(1);
    EXPECT_EQ(end, 42);  // 24 + 18 frames: 0.4 s then 0.3 s
    EXPECT_EQ(o->transform()->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenFixture, BadDurationsAreReportedAndTreatedAsZero) {
    LogCapture log;
    int done = 0;
    tweens.Value(0, 1, std::nanf(""), nullptr).OnComplete([&] { ++done; });
    tweens.Value(0, 1, -2.0f, nullptr).OnComplete([&] { ++done; });
    tweens.Value(0, 1, 1.0f, nullptr).SetDelay(INFINITY).OnComplete([&] { ++done; });
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    Frames(1);
    EXPECT_EQ(done, 2);
    Frames(60);
    EXPECT_EQ(done, 3);
}

}  // namespace
