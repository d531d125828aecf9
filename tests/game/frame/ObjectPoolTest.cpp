/*
 * Runs ObjectPool against a real engine whose content root is a temporary folder, so templates
 * come from JSON files written moments before. The tests take objects out with Get, hand them back
 * with Recycle, and check which instance comes next, under which parent and in which pose. They
 * also look straight into two containers: GODic is keyed by the bare template name ("Crate"),
 * poolDic by the clone's own name ("Crate(Clone)"). The fixture creates the pool root in SetUp and
 * destroys the singletons after each test, so pooled pointers do not outlive the engine they
 * belong to.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/frame/ObjectPool.h"
#include "tests/game/frame/TempContentDir.h"

using fw::LogLevel;
using fw::SceneObject;
using fw::Vector3;

namespace {

// Compares with a tolerance because a pose that has passed through parent and rotation arithmetic
// rarely comes back bit for bit.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Just the presence of the variable counts: even an empty value turns console output on.
        fw::Log::SetConsoleEnabled(std::getenv("FLATWALK_LOG") != nullptr);
        // The template's root sits off its parent's origin and is turned, so placement shows.
        dir.Write("Prefab/Item/Crate.json",
                  R"({"name": "Crate", "position": [1, 2, 3], "rotation": [0, 90, 0],
                      "children": [{"name": "Mesh"}]})");
        dir.Write("Prefab/Solo.json", R"({"name": "Solo"})");
        // The name inside this file differs from the file name on purpose: a clone called
        // "7(Clone)" then proves that clones are named after the requested template, not after the
        // JSON.
        dir.Write("Prefab/7.json", R"({"name": "Seven"})");
        dir.Write("Prefab/Scene/12.json", R"({"name": "Twelve"})");
        pool.Init();
    }
    // Runs before the fixture's members are destroyed, so the pool goes while its engine is still
    // alive.
    void TearDown() override { SingletonRegistry::DestroyAll(); }

    // Declaration order matters: the engine takes its root from dir, and members are destroyed in
    // reverse, so the folder outlives the engine. gtest builds a new fixture per test, which
    // fetches the pool instance again after the previous DestroyAll.
    TempContentDir dir;
    fw::Engine engine{dir.root()};
    fw::LogCapture log;
    ObjectPool& pool = ObjectPool::Instance();
};

}  // namespace

TEST_F(ObjectPoolTest, InitMakesOnePoolRoot) {
    ASSERT_NE(pool.PoolTrans(), nullptr);
    EXPECT_EQ(pool.PoolTrans(), pool.GetTrans());
    EXPECT_EQ(pool.PoolTrans()->gameObject()->name(), "Pool");
    fw::Transform* first = pool.PoolTrans();
    pool.Init();
    EXPECT_EQ(pool.PoolTrans(), first);
    // Counts the scene's roots as well, because a second Init could leave PoolTrans unchanged and
    // still add a stray "Pool" object.
    EXPECT_EQ(engine.scene().roots().size(), 1u);
}

TEST_F(ObjectPoolTest, TwoGetsWithoutRecycleMakeTwoClonesUnderThePoolRoot) {
    SceneObject* a = pool.Get("Item", "Crate", false);
    SceneObject* b = pool.Get("Item", "Crate", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    for (SceneObject* o : {a, b}) {
        EXPECT_EQ(o->name(), "Crate(Clone)");
        // These Get overloads take no parent, so the pool root is used.
        EXPECT_EQ(o->transform()->parent(), pool.PoolTrans());
        EXPECT_TRUE(o->activeInHierarchy());
        ExpectNear(o->transform()->localPosition(), {1, 2, 3});
        ASSERT_NE(o->transform()->Find("Mesh"), nullptr);
    }
    // Two clones share one cached template.
    EXPECT_EQ(pool.GODic.size(), 1u);
    EXPECT_EQ(pool.GODic.count("Crate"), 1u);
}

TEST_F(ObjectPoolTest, RecycledObjectsComeBackFirstInFirstOut) {
    SceneObject* a = pool.Get("Item", "Crate", false);
    SceneObject* b = pool.Get("Item", "Crate", false);
    EXPECT_EQ(pool.Recycle(a, false), a);
    pool.Recycle(b, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Both clones wait in one queue because they carry the same name.
    ASSERT_EQ(pool.poolDic["Crate(Clone)"].size(), 2u);

    EXPECT_EQ(pool.Get("Item", "Crate", false), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool.Get("Item", "Crate", false), b);
    // The queue held a and b, and both are out again, so this call has to clone.
    SceneObject* c = pool.Get("Item", "Crate", false);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(c->name(), "Crate(Clone)");
}

TEST_F(ObjectPoolTest, ReuseKeepsTheWorldPoseUnlessResetAndNewOnesTakeTheTemplatePlacement) {
    SceneObject* x = engine.scene().CreateObject("X");
    x->transform()->SetPosition({10, 0, 0});
    SceneObject* y = engine.scene().CreateObject("Y");
    y->transform()->SetPosition({0, -10, 0});
    y->transform()->SetLocalEulerAngles({0, 45, 0});

    // New: the template's local placement relative to the given parent.
    SceneObject* a = pool.Get("Item", "Crate", x->transform(), false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), x->transform());
    ExpectNear(a->transform()->localPosition(), {1, 2, 3});
    // x stands at (10, 0, 0) unrotated, so local (1, 2, 3) becomes world (11, 2, 3).
    ExpectNear(a->transform()->position(), {11, 2, 3});

    // Reused: recycled under x at (5, 5, 5), handed out under y, still at (5, 5, 5).
    a->transform()->SetPosition({5, 5, 5});
    // Taken before the recycle: y is turned by 45 degrees, so keeping the local rotation instead
    // of the world one would show up as a difference.
    const fw::Quaternion turned = a->transform()->rotation();
    pool.Recycle(a, false);
    EXPECT_EQ(a->transform()->parent(), x->transform());
    EXPECT_EQ(pool.Get("Item", "Crate", y->transform(), false), a);
    EXPECT_EQ(a->transform()->parent(), y->transform());
    ExpectNear(a->transform()->position(), {5, 5, 5});
    EXPECT_NEAR(fw::Quaternion::Angle(a->transform()->rotation(), turned), 0.0f, 0.01f);

    // Reset: local position and rotation zero under the new parent.
    pool.Recycle(a, false);
    EXPECT_EQ(pool.Get("Item", "Crate", y->transform(), true), a);
    ExpectNear(a->transform()->localPosition(), {0, 0, 0});
    ExpectNear(a->transform()->position(), {0, -10, 0});
    EXPECT_NEAR(fw::Quaternion::Angle(a->transform()->localRotation(), fw::Quaternion::identity()), 0.0f,
                0.01f);

    // A newly made object with the reset flag also sits at the parent's origin.
    SceneObject* b = pool.Get("Item", "Crate", y->transform(), true);
    ASSERT_NE(b, a);
    ExpectNear(b->transform()->position(), {0, -10, 0});

    // Recycling to the pool root keeps the world pose.
    pool.Recycle(a, true);
    EXPECT_EQ(a->transform()->parent(), pool.PoolTrans());
    ExpectNear(a->transform()->position(), {0, -10, 0});
}

TEST_F(ObjectPoolTest, NamesWithoutAGroupLoadFromThePrefabFolder) {
    SceneObject* solo = pool.Get("Solo", false);
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->name(), "Solo(Clone)");
    EXPECT_EQ(solo->transform()->parent(), pool.PoolTrans());
    // A name given as a number is its decimal text.
    SceneObject* seven = pool.Get(7, nullptr, false);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->name(), "7(Clone)");
    // An explicit null parent leaves the object at the scene root, unlike the overload without a
    // parent, which uses the pool root.
    EXPECT_EQ(seven->transform()->parent(), nullptr);
    SceneObject* twelve = pool.Get("Scene", 12, false);
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->name(), "12(Clone)");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ObjectPoolTest, MissingTemplateLogsAndGivesNullWithoutMakingAnything) {
    const size_t before = engine.scene().objectCount();
    EXPECT_EQ(pool.Get("Item", "Ghost", false), nullptr);
    EXPECT_EQ(pool.Get("Ghost", false), nullptr);
    // An absent group gives the same path as the overload without one, Prefab/Ghost.
    EXPECT_EQ(pool.GetGO(std::nullopt, "Ghost", nullptr, true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Item/Ghost"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Ghost"));
    EXPECT_EQ(engine.scene().objectCount(), before);
    // A failed load must leave no entry behind, or the retry below would find it instead of
    // reading the new file.
    EXPECT_EQ(pool.GODic.count("Ghost"), 0u);

    // Once the template exists, the same name works.
    dir.Write("Prefab/Ghost.json", R"({"name": "Ghost"})");
    EXPECT_NE(pool.Get("Ghost", false), nullptr);
}

TEST_F(ObjectPoolTest, TemplatesAreCachedByNameAlone) {
    ASSERT_NE(pool.Get("Item", "Crate", false), nullptr);
    dir.Remove("Prefab/Item/Crate.json");
    // With both the file and the engine's cached copy gone, GODic is the one place left that can
    // supply the template.
    engine.resources().ClearCache();
    // Another group, no file anywhere: the cached template of that name is used.
    SceneObject* other = pool.Get("Other", "Crate", false);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->transform()->Find("Mesh"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ObjectPoolTest, AnIdleObjectDestroyedWithItsParentIsNotHandedOut) {
    SceneObject* holder = engine.scene().CreateObject("Level");
    SceneObject* a = pool.Get("Item", "Crate", holder->transform(), false);
    // Recycling with false leaves a under holder, so destroying holder takes the queued object
    // with it.
    pool.Recycle(a, false);
    engine.scene().Destroy(holder);

    SceneObject* b = pool.Get("Item", "Crate", false);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsDestroyed());
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Crate(Clone)"));
    // The dead entry was taken off the queue with a warning, and b was cloned and handed out
    // without being queued.
    EXPECT_TRUE(pool.poolDic["Crate(Clone)"].empty());

    // Recycling null is reported as an error, the first one in this test, and null is passed back.
    EXPECT_EQ(pool.Recycle(nullptr, false), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
