// Callbacks and setters that change the manager while it iterates: killing, completing and
// starting tweens (their own included), replacing callbacks, destroying targets.

#include <vector>

#include "TweenFixture.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using fw::test::TweenFixture;

namespace {

TEST_F(TweenFixture, UpdateCallbackKillsItselfAndTweensBeforeAndAfterIt) {
    int earlierDone = 0, selfDone = 0, laterDone = 0, laterUpdates = 0;
    float earlierValue = 0;
    TweenHandle earlier =
        tweens.Value(0, 1, 1.0f, [&](float v) { earlierValue = v; }).OnComplete([&] { ++earlierDone; });
    TweenHandle self, later;
    self = tweens.Value(0, 1, 1.0f, nullptr)
               .OnUpdate([&] {
                   if (self.Elapsed() < 0.16) return;  // tenth frame
                   earlier.Kill();
                   later.Kill();
                   self.Kill();
               })
               .OnComplete([&] { ++selfDone; });
    later =
        tweens.Value(0, 1, 1.0f, nullptr).OnUpdate([&] { ++laterUpdates; }).OnComplete([&] { ++laterDone; });
    Frames(120);
    EXPECT_EQ(earlierDone + selfDone + laterDone, 0);
    EXPECT_EQ(laterUpdates, 9);  // killed on the tenth frame before its own update
    EXPECT_GT(earlierValue, 0.0f);
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

TEST_F(TweenFixture, SetterThatCompletesItsOwnTweenCompletesItOnce) {
    int done = 0, sets = 0;
    TweenHandle h;
    h = tweens
            .Value(0, 1, 1.0f,
                   [&](float) {
                       ++sets;
                       h.Kill(true);  // also called again by the final write it causes
                   })
            .OnComplete([&] { ++done; });
    Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sets, 2);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenFixture, CompletionKillsAnotherWithCompleteAndStartsMore) {
    SceneObject* o = scene.CreateObject("o");
    int otherDone = 0;
    float other = 0;
    TweenHandle b = tweens.Value(0, 5, 10.0f, [&](float v) { other = v; }).OnComplete([&] { ++otherDone; });
    std::vector<TweenHandle> started;
    tweens.Value(0, 1, 0.5f, nullptr).OnComplete([&] {
        b.Kill(true);
        // Enough new tweens to grow every table while the pass walks it.
        for (int i = 0; i < 300; ++i) started.push_back(tweens.MoveLocal(o->transform(), {1, 0, 0}, 0.1f));
    });
    Frames(30);
    EXPECT_EQ(otherDone, 1);
    EXPECT_EQ(other, 5.0f);
    ASSERT_EQ(started.size(), 300u);
    EXPECT_TRUE(started.front().IsPlaying());
    EXPECT_EQ(o->transform()->localPosition(), (Vector3{}));  // they wait for the next frame
    Frames(6);
    EXPECT_EQ(o->transform()->localPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

TEST_F(TweenFixture, CallbackMayReplaceItsOwnCallbacks) {
    int first = 0, second = 0;
    TweenHandle h;
    h = tweens.Value(0, 1, 1.0f, nullptr).OnUpdate([&] {
        ++first;
        h.OnUpdate([&] { ++second; });  // destroys the running function's slot copy
    });
    Frames(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);
}

TEST_F(TweenFixture, CallbackDestroysTheTargetOfALaterTween) {
    SceneObject* victim = scene.CreateObject("victim");
    int victimUpdates = 0, victimDone = 0;
    tweens.Value(0, 1, 0.5f, nullptr).OnComplete([&] { scene.Destroy(victim); });
    TweenHandle v = tweens.MoveLocal(victim->transform(), {0, 0, 9}, 2.0f)
                        .OnUpdate([&] { ++victimUpdates; })
                        .OnComplete([&] { ++victimDone; });
    Frames(200);
    EXPECT_EQ(victimUpdates, 29);  // the tick of the destruction writes nothing
    EXPECT_EQ(victimDone, 0);
    EXPECT_FALSE(v.IsActive());
}

TEST_F(TweenFixture, KillAllFromACallbackEndsTheRestOfThePass) {
    int done = 0;
    tweens.Value(0, 1, 0.2f, nullptr).OnComplete([&] {
        ++done;
        tweens.KillAllTweens();
    });
    for (int i = 0; i < 5; ++i) tweens.Value(0, 1, 0.2f, nullptr).OnComplete([&] { ++done; });
    Frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

}  // namespace
