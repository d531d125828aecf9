// What tweens write to: transforms, values through getter and setter, shakes; and what happens
// when the target is destroyed under a running tween.

#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using fw::test::TweenFixture;

namespace {

// Owns the value that a getter and setter tween writes, so destroying the component takes away the
// memory behind both functions.
struct Gauge : Component {
    float fill = 0;
};

// Compares each component within a tolerance, for values that went through interpolation or parent
// scaling. Tests use EXPECT_EQ instead where a finished tween must land on its exact target.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenFixture, WorldAndLocalMovesUnderAParent) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    SceneObject* a = scene.CreateObject("a", parent->transform());
    SceneObject* b = scene.CreateObject("b", parent->transform());
    // Both tweens get the same numbers in different spaces. Move aims at a world position, so the
    // parent's offset and scale must cancel out and a ends at (0, 4, 0). MoveLocal writes the
    // local position, which the parent maps to 10 + 2 * 0 = 10 in x and 2 * 4 = 8 in y.
    tweens.Move(a->transform(), {0, 4, 0}, 0.5f);
    tweens.MoveLocal(b->transform(), {0, 4, 0}, 0.5f);
    Frames(30);
    ExpectNear(a->transform()->position(), {0, 4, 0});
    ExpectNear(b->transform()->position(), {10, 8, 0});
    EXPECT_EQ(b->transform()->localPosition(), (Vector3{0, 4, 0}));
}

TEST_F(TweenFixture, ScaleAxisTweensDriveOnlyTheirAxis) {
    SceneObject* o = scene.CreateObject("o");
    o->transform()->SetLocalScale({1, 1, 3});
    // The two tweens share one scale vector but run for different times, so each write has to keep
    // the other components as they are. After 12 frames (0.2 s) y has reached 0.5 while x is
    // halfway from 1 to 2, at 1.5; z is never driven and stays 3.
    tweens.ScaleAxis(o->transform(), 1, 0.5f, 0.2f).SetEase(Ease::Linear);
    tweens.ScaleAxis(o->transform(), 0, 2.0f, 0.4f).SetEase(Ease::Linear);
    Frames(12);
    ExpectNear(o->transform()->localScale(), {1.5f, 0.5f, 3});
    // The y tween has already ended, so x must finish without disturbing the 0.5 it left behind.
    Frames(12);
    EXPECT_EQ(o->transform()->localScale(), (Vector3{2.0f, 0.5f, 3}));
}

TEST_F(TweenFixture, VectorsThroughGetterAndSetter) {
    Vector2 v2{1, 1};
    Vector3 v3{0, 0, 0};
    Vector4 v4{0, 2, 0, 0};
    tweens.To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{3, -1}, 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{1, 2, 3}, 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4{0, 3.2f, 0, 0}, 1.0f)
        .SetEase(Ease::Flash);
    // Half of the duration: v2 is midway between (1, 1) and (3, -1), and v4.y is 2 + 0.5 * 1.2 =
    // 2.6.
    Frames(30);
    EXPECT_NEAR(v2.x, 2.0f, 1e-4f);
    EXPECT_NEAR(v2.y, 0.0f, 1e-4f);
    ExpectNear(v3, {0.5f, 1, 1.5f});
    EXPECT_NEAR(v4.y, 2.6f, 1e-4f);
    Frames(30);
    EXPECT_EQ(v2, (Vector2{3, -1}));
    EXPECT_EQ(v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(v4, (Vector4{0, 3.2f, 0, 0}));
}

// Destroyed mid-run: no further write, no update, no completion. The memory goes at the end of
// the frame of the destruction; the sanitizer build catches any later touch.
TEST_F(TweenFixture, TweenOfADestroyedObjectStopsQuietly) {
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", parent->transform());
    int updates = 0, done = 0;
    // The child's tween aims at a world position while the shake moves its parent, so one Destroy
    // has to end tweens on two objects, one of them destroyed only through its parent.
    TweenHandle move =
        tweens.Move(child->transform(), {0, 5, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
            ++done;
        });
    TweenHandle shake = tweens.ShakePosition(parent->transform(), 1.0f, 0.5f).OnComplete([&] { ++done; });
    Frames(20);
    scene.Destroy(parent);  // the child goes with it
    Frames(60);
    // One update for each of the 20 frames before the destruction, and none from the 60 after it,
    // although those frames reach past the full duration.
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    move.Kill(true);  // harmless on the stopped tween
    EXPECT_EQ(done, 0);
}

TEST_F(TweenFixture, LinkedGetterSetterTweenStopsWithItsComponent) {
    SceneObject* o = scene.CreateObject("o");
    Gauge* g = o->AddComponent<Gauge>();
    int sets = 0, done = 0;
    // The tween is given only two functions, both holding the raw pointer g. The link is what ties
    // its life to the component; without it the setter would keep writing through g after the
    // destruction.
    TweenHandle h = tweens
                        .To([g] { return g->fill; },
                            [g, &sets](float v) {
                                g->fill = v;
                                ++sets;
                            },
                            1.0f, 1.0f)
                        .SetLink(Handle<Component>(g))
                        .OnComplete([&] { ++done; });
    Frames(10);
    // Only the component is destroyed; its object o stays alive, so the link must follow the
    // component itself.
    scene.Destroy(g);
    Frames(60);
    EXPECT_EQ(sets, 10);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(h.IsActive());

    // Linked to an object destroyed before the first update: its getter is never called.
    SceneObject* gone = scene.CreateObject("gone");
    // Counts getter calls. The start value is read when the tween first runs and not when it is
    // created, so destroying the linked object before any frame must leave this at 0.
    int gets = 0;
    tweens.To([&] { return static_cast<float>(++gets); }, [](float) {}, 1.0f, 1.0f)
        .SetLink(Handle<SceneObject>(gone));
    scene.Destroy(gone);
    Frames(2);
    EXPECT_EQ(gets, 0);
    EXPECT_EQ(tweens.activeTweenCount(), 0);
}

TEST_F(TweenFixture, PausedTweenOfADestroyedObjectIsDroppedToo) {
    SceneObject* o = scene.CreateObject("o");
    TweenHandle h = tweens.Scale(o->transform(), 2.0f, 1.0f);
    Frames(5);
    // A paused tween does not advance, so noticing the dead target must not depend on the tween
    // reaching its next write.
    h.Pause();
    scene.Destroy(o);
    Frames(2);
    EXPECT_FALSE(h.IsActive());
    // The handle now refers to a dropped tween. Neither call may revive it or touch the destroyed
    // transform; the test passes if these frames run without a fault.
    h.Play();
    h.Rewind();
    Frames(2);
}

// The position path of a shake: reproducible from the seed, within the strength, fading out,
// and back exactly at the start.
std::vector<Vector3> ShakePath(Engine& engine, TweenManager& tweens, SceneObject* o, uint32_t seed) {
    // Reseeding before each shake makes the path depend on the seed alone, not on random numbers
    // drawn earlier. Resetting the position gives every run the same origin.
    engine.random().Seed(seed);
    o->transform()->SetLocalPosition({1, 2, 3});
    tweens.ShakePosition(o->transform(), 1.0f, Vector3{0.5f, 0.5f, 0.5f}, 20, 90, true);
    std::vector<Vector3> path;
    // Sixty frames cover the whole 1 s shake, so the last sample is the resting position and the
    // tween is over before the next call shakes the same object.
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0f / 60);
        path.push_back(o->transform()->localPosition());
    }
    return path;
}

TEST_F(TweenFixture, ShakeIsSeededBoundedFadesAndEndsAtItsOrigin) {
    SceneObject* o = scene.CreateObject("o");
    const std::vector<Vector3> a = ShakePath(engine, tweens, o, 7);
    const std::vector<Vector3> b = ShakePath(engine, tweens, o, 7);
    const std::vector<Vector3> c = ShakePath(engine, tweens, o, 8);
    // Exact float equality is intended: the same seed must repeat every sample, while another seed
    // must give a different path.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a.back(), (Vector3{1, 2, 3}));
    float early = 0, late = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        Vector3 d = a[i] - Vector3{1, 2, 3};
        // The strength limits each axis separately, so the largest component is checked; the
        // length of the offset may exceed 0.5 when several axes are displaced together.
        EXPECT_LE(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 0.5f + 1e-5f);
        // Compares the peak offset of the first 15 samples with that of the last 15, a quarter of
        // the shake each. A peak is used because a single sample may lie near the origin at any
        // time.
        if (i < 15) early = std::max(early, d.magnitude());
        if (i >= 45) late = std::max(late, d.magnitude());
    }
    // Rules out a shake that barely moves, which would meet the bound above without showing
    // anything.
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(late, early * 0.5f);
}

}  // namespace
