// A step that names the key or a crate goes to that item where the player can take it now: once
// it has been carried off and put down, that is where it lies, not the spot it was first placed
// on (hidden there since it was taken). Level 5: the crate stands in the gate's gap at [0, 4.4],
// the key on the dais at [0, 10.5]; the routes below put each down elsewhere and go back for it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/scene/Transform.h"
#include "game/boot/GameBoot.h"
#include "game/bot/BotFinger.h"
#include "game/bot/Solution.h"
#include "game/bot/SolutionHint.h"
#include "game/bot/SolutionRunner.h"
#include "game/levels/SceneMgr.h"
#include "game/levels/SceneView.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"

namespace {

// Up the stairs to the key, off the dais's back, the key down 4 from its spot, a step away, and
// back for it by name; then a walk to it while it is carried, which has nothing left to go to.
constexpr const char* kKeyRoute = R"({"steps": [
    {"walk": [0, 3.7]}, {"walk": [0, 5.2]}, {"until": "crate", "timeout": 3},
    {"walk": [-3, 5.6]}, {"face": [-4.9, 5.6]}, {"laydown": true, "timeout": 3},
    {"walk": [0, 4.9]}, {"walk": [0, 8.6]}, {"walk": "Key"}, {"until": "key", "timeout": 3},
    {"walk": [0, 13]}, {"walk": [-1, 14]}, {"face": [-3, 14]}, {"laydown": true, "timeout": 3},
    {"walk": [-1, 16]},
    {"walk": "Key", "timeout": 10}, {"until": "key", "timeout": 3},
    {"walk": "Key", "timeout": 1},
    {"walk": [0, 19.4]}
]})";
// The step of kKeyRoute after which the key lies on the floor behind the dais.
constexpr size_t kKeyLaid = 15;

// The crate out of the gate, down by the left rail 4 from its spot, and back for it by name.
constexpr const char* kCrateRoute = R"({"steps": [
    {"walk": [0, 3.7]}, {"walk": [0, 5.2]}, {"until": "crate", "timeout": 3},
    {"walk": [-3, 5.6]}, {"face": [-4.9, 5.6]}, {"laydown": true, "timeout": 3},
    {"walk": [-1.5, 7.5]},
    {"walk": "Crate", "timeout": 10}, {"until": "crate", "timeout": 3},
    {"walk": "Crate", "timeout": 1}
]})";

class SolutionObjectTest : public ::testing::Test {
  protected:
    SolutionObjectTest() : engine(FLATWALK_CONTENT_DIR) {
        fw::Log::SetConsoleEnabled(std::getenv("FLATWALK_LOG") != nullptr);
        engine.SetPrefs(fw::SqlitePrefs::InMemory());
        engine.prefs()->SetInt("SCENE_ID", 5);
        engine.prefs()->SetInt("CURSCENE_ID", 5);
        engine.prefs()->SetInt("Guild", 1);
        GameBoot::Options o;
        o.ads = "instant";
        GameBoot::Start(engine, o);
        engine.Frame(1 / 60.f);
    }
    ~SolutionObjectTest() override { GameBoot::Stop(engine); }

    static Solution Parse(const char* text) {
        std::string error;
        std::optional<Solution> s = Solution::Parse(text, "test", "", error);
        EXPECT_TRUE(s) << error;
        return s ? *s : Solution{};
    }
    /// Plays `solution` until it is done or has failed (or 60 s of game time have passed);
    /// "" when done, else the runner's reason.
    std::string Play(const Solution& solution) {
        SolutionRunner runner(solution, finger);
        const double end = engine.time().time() + 60;
        while (engine.time().time() < end) {
            finger.Update();
            const auto status = runner.Update(engine.time().time(), Player(), Level());
            if (status == SolutionRunner::Status::Done) return "";
            if (status == SolutionRunner::Status::Failed) return runner.failure();
            engine.Frame(1 / 60.f);
        }
        return "still running at " + runner.Where();
    }
    /// Plays kKeyRoute up to the key lying behind the dais; the carried key object lying there, or
    /// null (with a failure) when the route did not get that far.
    fw::Transform* PutTheKeyDown(const Solution& route) {
        Solution laid = route;
        laid.steps.resize(kKeyLaid);
        const std::string failure = Play(laid);
        EXPECT_EQ(failure, "");
        fw::Transform* key = Player().keyTran.get();
        return failure.empty() && key->parent() != Player().Tran.get() ? key : nullptr;
    }
    SceneView& Level() { return *SceneMgr::Instance().curSceneView; }
    PlayerView& Player() { return *PlayerMgr::Instance().player; }
    fw::Vector3 Local(const fw::Vector3& world) { return Level().Tran()->InverseTransformPoint(world); }

    fw::Engine engine;
    BotFinger finger;
};

}  // namespace

TEST_F(SolutionObjectTest, AWalkToTheKeyGoesWhereItWasPutDown) {
    const Solution solution = Parse(kKeyRoute);
    fw::Transform* key = PutTheKeyDown(solution);
    ASSERT_TRUE(key);
    const fw::Vector3 lies = Local(key->position());
    EXPECT_GT(std::hypot(lies.x, lies.z - 10.5f), 3) << "put down away from its first spot";

    Solution rest = solution;
    rest.steps.erase(rest.steps.begin(), rest.steps.begin() + kKeyLaid);
    rest.steps.pop_back();  // the walk to the exit
    EXPECT_EQ(Play(rest), "");
    EXPECT_EQ(key->parent(), Player().Tran.get()) << "taken again";
}

TEST_F(SolutionObjectTest, AWalkToACrateGoesWhereItWasPutDown) {
    EXPECT_EQ(Play(Parse(kCrateRoute)), "");
    EXPECT_TRUE(Player().crateTran.activeSelf());
    EXPECT_TRUE(Player().crateCloneList.empty()) << "the laid crate was taken again";
}

TEST_F(SolutionObjectTest, FacingAnItemTheCharacterCarriesFails) {
    const std::string failure = Play(Parse(R"({"steps": [
        {"walk": [0, 3.7]}, {"walk": [0, 5.2]}, {"until": "crate", "timeout": 3},
        {"face": "Crate"}
    ]})"));
    EXPECT_EQ(failure, "step 4 (face Crate): the character carries \"Crate\"");
}

TEST_F(SolutionObjectTest, TheHintLeadsToTheKeyWhereItWasPutDown) {
    const Solution solution = Parse(kKeyRoute);
    fw::Transform* key = PutTheKeyDown(solution);
    ASSERT_TRUE(key);
    const auto target =
        SolutionHint::Next(solution, Level(), Player().Tran->position(), !Player().hasItem, &Player());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->step, 16);  // the walk back to the key
    EXPECT_EQ(target->take, key);
    const fw::Vector3 at = Local(target->point), lies = Local(key->position());
    EXPECT_NEAR(at.x, lies.x, 0.01);
    EXPECT_NEAR(at.z, lies.z, 0.01);
}
