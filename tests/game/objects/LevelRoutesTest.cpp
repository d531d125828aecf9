// The shipped levels are solvable by walking: the character, steered through the real bus
// messages the HUD sends, follows each level's route (the one content/Prefab/Scene/README.md
// gives the player) and opens the exit door. A changed level needs its route updated in both.
// Levels with wall planes (1 and 6 to 10) are crossed partly as the flat figure, which only the
// HUD's stick steers: their routes are their solutions, played by tests/content/LevelSolutionsTest.cpp.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/frame/LocalSave.h"
#include "game/levels/GuildMgr.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

/// One step of a route, in the level's own x, z (the README gives the same points in world x, z).
struct Step {
    enum Kind { Walk, Lay } kind;
    float x = 0, z = 0;  // Walk: the point to reach; Lay: a point to face before laying down
};
Step W(float x, float z) {
    return {Step::Walk, x, z};
}
Step L(float x, float z) {
    return {Step::Lay, x, z};
}

struct Route {
    int file;
    std::vector<Step> steps;
};

/// Names a route by its level in test output.
void PrintTo(const Route& route, std::ostream* os) {
    *os << "Scene_0" << route.file;
}

// Level-local points; the README lists them turned into world x, z.
const std::vector<Route> kRoutes = {
    // 2: down three ledges, up the ramp to the crate in the gate, carry it through and put it
    // down, back down for the key, up through the gate to the door.
    {2,
     {W(0, 3.6f), W(0, 7.6f), W(-2.5f, 11.6f), W(-2.5f, 12.6f), W(-2.5f, 16.6f), W(-2.5f, 18.6f),
      W(0.5f, 19.5f), L(4, 19.5f), W(-2.5f, 18.6f), W(-2.5f, 16.4f), W(-2.5f, 12.8f), W(2.5f, 14.8f),
      W(-2.5f, 12.6f), W(-2.5f, 16.6f), W(-2.5f, 18.6f), W(1.5f, 22.4f)}},
    // 3: up the ramp to the key on the high floor, down its back ledge, up the far ramp.
    {3,
     {W(-2.5f, 0.6f), W(-2.5f, 5.4f), W(-2, 8.4f), W(-2, 10.6f), W(2.5f, 11.6f), W(2.5f, 16.4f), W(-1.5f, 20),
      W(-1.5f, 21.4f)}},
    // 4: off the bridge to the key below, up the ramp to the door.
    {4,
     {W(0, 2.5f), W(0, 6), W(1.8f, 6.5f), W(2.5f, 8.7f), W(-2.5f, 8.6f), W(-2.5f, 13.4f), W(0, 18.5f),
      W(0, 19.4f)}},
    // 5: carry the crate out of the gate and put it down, up the stairs to the key on the dais,
    // off its back to the door.
    {5,
     {W(0, 3.7f), W(0, 5.2f), W(-3, 5.6f), L(-4.9f, 5.6f), W(0, 4.9f), W(0, 8.6f), W(0, 10.4f), W(0, 13),
      W(0, 19.4f)}},
};

class LevelWalker : public ItemLevelFixture {
  protected:
    void StartLevel(int file) {
        LocalSave::SetInt("SCENE_ID", file);
        LocalSave::SetBool("Guild", true);  // the guide's own stages are not part of the route
        ObjectPool::Instance().Init();
        SceneMgr::Instance().Init();
        PlayerMgr::Instance().Init();
        camera = BuildCamera();
        CameraMgr::Instance().Init();
        Settle();
    }
    fw::Vector3 World(float x, float z) const { return Level0()->TransformPoint({x, 0, z}); }
    fw::Transform* Level0() const { return SceneMgr::Instance().curSceneView->Tran(); }

    /// Drags toward the world point (x, z) for one frame.
    void SteerTo(const fw::Vector3& w) {
        const fw::Vector3 p = T().position();
        const float yaw = std::atan2(w.x - p.x, w.z - p.z) * fw::Mathf::Rad2Deg;
        const float a = (yaw - PlayerView::kViewYaw) * fw::Mathf::Deg2Rad;
        Drag({std::sin(a), std::cos(a)});
    }
    static float Flat(const fw::Vector3& a, const fw::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    /// Walks to `w`; false after `seconds` of game time.
    bool WalkTo(const fw::Vector3& w, float seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (Flat(T().position(), w) < 0.2f && P().handleEnable) {
                Send::SendMsg(SendType::CtrlUp, {fw::Vector2{0, 0}});
                return true;
            }
            if (Level().EndDoor->isOpen) return true;
            SteerTo(w);
            Frames(1);
        }
        return false;
    }
    /// Waits for control (a pick-up or a fall finishing); false after 5 s.
    bool WaitForControl() {
        return FramesUntil([&] { return P().handleEnable; }, 300) >= 0;
    }
};

class LevelRoutesTest : public LevelWalker, public ::testing::WithParamInterface<Route> {};

TEST_P(LevelRoutesTest, TheLevelIsSolvedByItsRoute) {
    const Route& route = GetParam();
    StartLevel(route.file);
    for (size_t i = 0; i < route.steps.size() && !Level().EndDoor->isOpen; ++i) {
        const Step& s = route.steps[i];
        const fw::Vector3 w = World(s.x, s.z);
        if (std::getenv("FLATWALK_ROUTE"))
            std::printf("Scene_0%d step %zu: %s world (%.2f, %.2f) from (%.2f, %.2f, %.2f) item %d t %.2f\n",
                        route.file, i, s.kind == Step::Walk ? "walk" : "lay", w.x, w.z, T().position().x,
                        T().position().y, T().position().z, static_cast<int>(P().SetState()),
                        engine.time().time());
        ASSERT_TRUE(WaitForControl()) << "step " << i;
        if (s.kind == Step::Walk) {
            ASSERT_TRUE(WalkTo(w)) << "step " << i << " stuck at " << T().position().x << ", "
                                   << T().position().y << ", " << T().position().z;
        } else {
            SteerTo(w);
            Frames(1);
            Send::SendMsg(SendType::CtrlUp, {fw::Vector2{0, 0}});
            ASSERT_TRUE(P().hasItem) << "step " << i;
            EXPECT_TRUE(P().layDownOffered()) << "step " << i << ": the HUD offers no lay-down here";
            Send::SendMsg(SendType::LayDowmItem);
            Frames(30);
            ASSERT_FALSE(P().hasItem) << "step " << i;
        }
    }
    EXPECT_GE(FramesUntil([&] { return Level().EndDoor->isOpen; }, 120), 0) << "the exit door did not open";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelRoutesTest, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             return "Scene_0" + std::to_string(info.param.file);
                         });

// The crate in level 2's gate is the puzzle: with the key in hand the character cannot pass it
// (nor take the crate), so the way to the door is closed until the key is put down.
TEST_F(LevelWalker, LevelTwosGateIsClosedWhileItsCrateStandsInIt) {
    StartLevel(2);
    for (const Step& s : {W(0, 3.6f), W(0, 7.6f), W(2.5f, 11.6f), W(2.5f, 14.8f), W(-2.5f, 12.6f)}) {
        ASSERT_TRUE(WaitForControl());
        ASSERT_TRUE(WalkTo(World(s.x, s.z)));
    }
    ASSERT_EQ(P().SetState(), State::Key);
    EXPECT_FALSE(WalkTo(World(-2.5f, 18.6f), 8));
    EXPECT_LT(Level0()->InverseTransformPoint(T().position()).z, 17.2f);
    EXPECT_EQ(P().SetState(), State::Key);
    EXPECT_TRUE(Level().crateViews[0]->go.Get()->activeSelf());
}

}  // namespace
