// The hint follows the level's own solution (level 5: take the crate out of the gate, put it down
// by the left rail, up the stairs to the key, off the dais to the door): from where the character
// stands and what the level says is done, it names the next walk's end and the item to take; and
// the HUD's hint button shows it in the level after a video.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/boot/GameBoot.h"
#include "game/bot/BotFinger.h"
#include "game/bot/Solution.h"
#include "game/bot/SolutionHint.h"
#include "game/levels/SceneMgr.h"
#include "game/levels/SceneView.h"
#include "game/objects/CrateView.h"
#include "game/objects/KeyView.h"

namespace {

class SolutionHintTest : public ::testing::Test {
  protected:
    SolutionHintTest() : engine(FLATWALK_CONTENT_DIR) {
        fw::Log::SetConsoleEnabled(std::getenv("FLATWALK_LOG") != nullptr);
        engine.SetPrefs(fw::SqlitePrefs::InMemory());
    }
    /// Starts the game in level 5, with the guide finished or not.
    void Start(bool guideFinished = true) {
        engine.prefs()->SetInt("SCENE_ID", 5);
        engine.prefs()->SetInt("CURSCENE_ID", 5);
        engine.prefs()->SetInt("Guild", guideFinished ? 1 : 0);
        GameBoot::Options o;
        o.ads = "instant";
        GameBoot::Start(engine, o);
        RunFor(0.5);
    }
    ~SolutionHintTest() override { GameBoot::Stop(engine); }

    void RunFor(double seconds) {
        const double end = engine.time().time() + seconds;
        while (engine.time().time() < end) {
            finger.Update();
            engine.Frame(1 / 60.f);
        }
    }
    SceneView& Level() { return *SceneMgr::Instance().curSceneView; }
    fw::Vector3 World(float x, float z) { return Level().Tran()->TransformPoint({x, 0, z}); }
    fw::Transform* Hint() { return Level().Tran()->Find("Hint"); }

    fw::Engine engine;
    BotFinger finger;
};

}  // namespace

TEST_F(SolutionHintTest, TheNextTargetFollowsTheRouteFromWhereTheCharacterStands) {
    Start();
    std::string error;
    const std::optional<Solution> solution = Solution::Load("Scene_05", error);
    ASSERT_TRUE(solution) << error;
    struct Case {
        const char* what;
        float x, z;        // where the character stands, level coordinates
        bool crateTaken;   // the level crate has been picked up
        bool keyTaken;     // the level key has been picked up
        bool empty;        // the character carries nothing
        int step;          // expected: the step whose walk ends at the target
        const char* take;  // expected: the item to take there ("" for none)
    };
    const Case cases[] = {
        {"at the start: to the gate, for the crate", 0, 0, false, false, true, 1, "Crate"},
        {"at the gate without the crate: through it, taking the crate", 0, 3.8f, false, false, true, 2,
         "Crate"},
        {"carrying the crate in the gate: to the rail to put it down", 0, 5.1f, true, false, false, 4, ""},
        {"at the rail with the crate down: back to the stairs, for the key", -3, 5.6f, true, false, true, 7,
         "Key"},
        {"at the foot of the stairs: up, for the key", 0, 6.5f, true, false, true, 8, "Key"},
        {"wandered to the right side: back to the foot of the stairs", 3.5f, 6, true, false, true, 7, "Key"},
        {"holding the key on the dais: off its back", 0, 10.5f, true, true, false, 11, ""},
        {"beyond the dais: into the door", 0, 14, true, true, false, 12, ""},
    };
    fw::SceneObject* crate = Level().crateViews.at(0)->go.Get();
    fw::SceneObject* key = Level().keyView->go.Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        crate->SetActive(!c.crateTaken);
        key->SetActive(!c.keyTaken);
        const auto target = SolutionHint::Next(*solution, Level(), World(c.x, c.z), c.empty, nullptr);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->step, c.step);
        EXPECT_EQ(target->take ? target->take->gameObject()->name() : std::string(), c.take);
    }
}

TEST_F(SolutionHintTest, TheHintButtonShowsTheMarkAfterTheVideoForAFewSeconds) {
    Start();
    bool tapped = false;
    for (int frame = 0; frame < 30 && !tapped; ++frame) {
        finger.Update();
        tapped = finger.Tap("MainWindow/Root/hint/btnHint");
        engine.Frame(1 / 60.f);
    }
    ASSERT_TRUE(tapped);
    EXPECT_FALSE(Hint());
    RunFor(0.5);  // the video rewards on the next frame, the reward 0.1 s later
    fw::Transform* mark = Hint();
    ASSERT_TRUE(mark);
    const fw::Vector3 at = Level().Tran()->InverseTransformPoint(mark->position());
    EXPECT_NEAR(at.x, 0, 0.01);
    EXPECT_NEAR(at.z, 3.7, 0.01);  // the end of the first walk
    RunFor(SolutionHint::kShowSeconds);
    EXPECT_FALSE(Hint());
}

TEST_F(SolutionHintTest, TheHintButtonIsOfferedOnceTheGuideIsFinished) {
    Start(false);
    // Hidden during the guide; the other tests tap it with the guide finished.
    EXPECT_FALSE(BotFinger::Tappable("MainWindow/Root/hint/btnHint"));
    EXPECT_TRUE(BotFinger::FindControl("MainWindow/Root/hint/btnHint"));
}
