/*
 * Drives the level manager through its direct calls and the message bus, then checks the level
 * built, the two saved counters, the log and the messages sent. SCENE_ID picks the level file,
 * while CURSCENE_ID is the running level count that goes into the SceneLevel event. The two can
 * differ, because file numbers wrap and the count does not. A test stores its counters before Init
 * or CreateScene, since the level is built from them there.
 */
#include <string>
#include <vector>

#include "engine/log/Trace.h"
#include "game/frame/LocalSave.h"
#include "game/levels/GuildMgr.h"
#include "game/levels/SceneMgr.h"
#include "tests/game/levels/LevelFixture.h"

using fw::LogLevel;

namespace {

// Counts the messages of one kind as the bus delivers them.
struct Counter {
    int count = 0;
    void On() { ++count; }
};

class SceneMgrTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Files 6 and 7 must stay out of this list: the missing-level test needs 6 to be absent
        // and writes 7 itself.
        for (int file : {1, 3, 4, 5, 9, 10, 25}) WritePlainLevel(file);
        Send::RegisterMsg(SendType::SceneChange, BroadcastCallBack(&sceneChanges, &Counter::On));
        Send::RegisterMsg(SendType::ShowRate, BroadcastCallBack(&rates, &Counter::On));
    }
    // Writes to storage directly, which sends no SceneChange, so the message counts cover only
    // what the manager does.
    static void Save(int scene, int curScene) {
        LocalSave::SetInt("SCENE_ID", scene);
        LocalSave::SetInt("CURSCENE_ID", curScene);
    }
    std::string Built() const {
        const auto& view = mgr.curSceneView;
        return view && view->go.Get() ? view->go.Get()->name() : std::string("<none>");
    }
    /// Times the event facade reported `eventId` ("SceneLevel:1").
    int Events(const std::string& eventId) const {
        int n = 0;
        // The whole line is compared, so "SceneLevel:2" does not also count "SceneLevel:26".
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Info && line.text == "TrackCustomEvent " + eventId) ++n;
        return n;
    }

    SceneMgr& mgr = SceneMgr::Instance();
    // The bus is given the addresses of these counters, so they must stay in place while messages
    // are sent.
    Counter sceneChanges, rates;
};

}  // namespace

TEST_F(SceneMgrTest, EmptySaveBuildsSceneOneAtLevelOne) {
    mgr.Init();
    EXPECT_EQ(mgr.Scene(), 1);
    EXPECT_EQ(mgr.CurScene(), 1);
    EXPECT_EQ(Built(), "Scene_01(Clone)");
    EXPECT_EQ(mgr.curSceneView->id, "01");
    EXPECT_EQ(mgr.curSceneView->Tran()->parent(), ObjectPool::Instance().PoolTrans());
    EXPECT_EQ(Events("SceneLevel:1"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(sceneChanges.count, 0);  // reading the counters writes nothing
    EXPECT_EQ(fw::Trace::CollectState()["level"], "Scene_01(Clone)");
}

TEST_F(SceneMgrTest, SavedFileNumberPicksTheLevelWithTwoDigits) {
    // 9 needs the padding to "09" and 10 does not. The event carries the unchanged count 30 both
    // times, so its total grows from 1 to 2.
    for (int file : {9, 10}) {
        Save(file, 30);
        mgr.CreateScene();
        EXPECT_EQ(Built(), "Scene_" + ToolMgr::DisposeInt(file) + "(Clone)");
        EXPECT_EQ(Events("SceneLevel:30"), file == 9 ? 1 : 2);
    }
}

TEST_F(SceneMgrTest, SkipAfterTheLastFileWrapsToFileFourAndKeepsCounting) {
    Save(25, 25);
    mgr.Init();
    // Taken before the skip, which replaces the current view; the pool keeps the object, so the
    // pointer can still be checked afterwards.
    fw::SceneObject* old = mgr.curSceneView->go.Get();
    Send::SendMsg(SendType::Skip);
    EXPECT_EQ(LocalSave::GetInt("SCENE_ID"), 4);
    EXPECT_EQ(LocalSave::GetInt("CURSCENE_ID"), 26);
    EXPECT_EQ(Built(), "Scene_04(Clone)");
    EXPECT_EQ(sceneChanges.count, 2);  // 26, then 4
    EXPECT_EQ(Events("SceneLevel:26"), 1);
    // The old level went back to the pool, inactive, under its parent.
    EXPECT_FALSE(old->activeSelf());
    EXPECT_EQ(old->transform()->parent(), ObjectPool::Instance().PoolTrans());
    ASSERT_EQ(ObjectPool::Instance().poolDic["Scene_25(Clone)"].size(), 1u);
    // The skip lands on file 4 but on count 26, so the rating depends on the count and not on the
    // file number.
    EXPECT_EQ(rates.count, 0);
}

TEST_F(SceneMgrTest, RatingIsAskedOnReachingLevelFourOnly) {
    Save(3, 3);
    mgr.Init();
    mgr.NextScene();
    EXPECT_EQ(mgr.CurScene(), 4);
    EXPECT_EQ(rates.count, 1);
    mgr.NextScene();
    EXPECT_EQ(mgr.CurScene(), 5);
    EXPECT_EQ(rates.count, 1);
    // Two ordinary skips add up to two messages, as many as the single wrapping skip sends.
    EXPECT_EQ(sceneChanges.count, 2);
}

TEST_F(SceneMgrTest, RestartKeepsTheCountersAndReportsNothing) {
    // Different values for file and count, so swapping them would show.
    Save(5, 7);
    mgr.Init();
    SceneView* view = mgr.curSceneView.get();
    // Init has already logged its level event; clearing here leaves only what the restart writes.
    log.Clear();
    Send::SendMsg(SendType::Restart);
    EXPECT_EQ(mgr.curSceneView.get(), view);
    EXPECT_EQ(LocalSave::GetInt("SCENE_ID"), 5);
    EXPECT_EQ(LocalSave::GetInt("CURSCENE_ID"), 7);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(sceneChanges.count, 0);
}

TEST_F(SceneMgrTest, ListenersAreRegisteredInOrderAndRemovedByClearMsg) {
    const SendType kinds[] = {SendType::Restart,       SendType::Skip,   SendType::CloseDoor,
                              SendType::UseItemChange, SendType::GetKey, SendType::NextStage,
                              SendType::FinishGuild};
    auto& table = Send::Instance().broadcastTable;
    mgr.InitMsg();
    // The fixture's own listeners sit under SceneChange and ShowRate, so each of these lists holds
    // just the manager's entry.
    for (SendType kind : kinds) {
        ASSERT_EQ(table[kind].size(), 1u) << ToString(kind);
        EXPECT_EQ(table[kind][0].target(), &mgr) << ToString(kind);
    }
    mgr.Clear();
    for (SendType kind : kinds) EXPECT_TRUE(table[kind].empty()) << ToString(kind);
}

// A saved file number outside 1..25 is reported by the loader and replaced by a level that
// exists; the save keeps the stored value until the next skip rewrites it.
TEST_F(SceneMgrTest, SavedFileNumberOutsideTheLevelsBuildsAFallback) {
    struct Case {
        int stored;
        const char* loaderPath;
        const char* built;
        int afterSkip;  // SCENE_ID after one skip
    } cases[] = {
        {26, "Prefab/Scene/Scene_26", "Scene_04(Clone)", 4},
        {99, "Prefab/Scene/Scene_99", "Scene_04(Clone)", 4},
        {0, "Prefab/Scene/Scene_00", "Scene_01(Clone)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SingletonRegistry::DestroyAll();
        ObjectPool::Instance().Init();
        // Fetched anew after DestroyAll; the loop works through m because the fixture's mgr was
        // bound to the earlier instance.
        SceneMgr& m = SceneMgr::Instance();
        log.Clear();
        Save(c.stored, 12);
        m.Init();
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Failed Load_UIPrefab from ") + c.loaderPath));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "SCENE_ID " + std::to_string(c.stored)));
        // One line from the loader for the path and one naming the bad SCENE_ID.
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
        ASSERT_NE(m.curSceneView, nullptr);
        EXPECT_EQ(m.curSceneView->go.Get()->name(), c.built);
        EXPECT_EQ(LocalSave::GetInt("SCENE_ID"), c.stored);
        m.NextScene();
        // The skip counts from the stored number, not from the fallback on show: 0 gives 1, where
        // stepping on from Scene_01 would give 2, and 26 wraps to 4 rather than moving on to 5.
        EXPECT_EQ(LocalSave::GetInt("SCENE_ID"), c.afterSkip);
        EXPECT_EQ(LocalSave::GetInt("CURSCENE_ID"), 13);
    }
}

// A level file inside the range that the content lacks leaves no level: every handler then
// does nothing, and a skip moves on to the next file.
TEST_F(SceneMgrTest, MissingLevelFileLeavesNoLevelAndHandlersStayQuiet) {
    Save(6, 6);
    mgr.Init();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Scene/Scene_06"));
    EXPECT_EQ(mgr.curSceneView, nullptr);
    EXPECT_EQ(Events("SceneLevel:6"), 0);
    EXPECT_TRUE(fw::Trace::CollectState()["level"].is_null());
    // Skip is left out because it would change the file number checked below.
    for (SendType kind : {SendType::Restart, SendType::CloseDoor, SendType::UseItemChange, SendType::GetKey,
                          SendType::NextStage, SendType::FinishGuild})
        Send::SendMsg(kind);
    mgr.Update();
    EXPECT_EQ(mgr.curSceneView, nullptr);
    EXPECT_EQ(LocalSave::GetInt("SCENE_ID"), 6);

    // Written only now, so the skip from 6 finds a level to build.
    WritePlainLevel(7);
    Send::SendMsg(SendType::Skip);
    EXPECT_EQ(Built(), "Scene_07(Clone)");
    EXPECT_EQ(mgr.CurScene(), 7);
}

// The guide's message chain: the stage is raised before the level shows its mark.
TEST_F(SceneMgrTest, NextGuildStageShowsTheNewStagesMark) {
    WriteLevel(1, R"({"name": "Key", "tag": "Key"}, {"name": "DoorEnd", "tag": "DoorEnd"})",
               R"({"name": "m0"}, {"name": "m1"}, {"name": "m2"})");
    // Assembly shows the mark of the current guide stage, so the guide manager is set up before
    // the level is built.
    GuildMgr::Instance().Init();
    mgr.Init();
    const auto& marks = mgr.curSceneView->guildList;
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_TRUE(marks[0].Get()->activeSelf());
    Send::SendMsg(SendType::NextGuildStage);
    EXPECT_EQ(GuildMgr::Instance().guildStage, 1);
    EXPECT_TRUE(marks[1].Get()->activeSelf());
    // 60 frames make one second, enough for the springs to end; until then the old mark may still
    // be active beside the new one.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);  // the springs take 0.7 s
    EXPECT_FALSE(marks[0].Get()->activeSelf());
    EXPECT_TRUE(marks[1].Get()->activeSelf());
    EXPECT_NEAR(marks[1].Get()->transform()->localScale().x, 1.0f, 1e-4f);

    Send::SendMsg(SendType::FinishGuild);
    EXPECT_TRUE(GuildMgr::Instance().finishGuild);
    EXPECT_EQ(LocalSave::GetInt("Guild"), 1);
    // The flag and the save change at once, but the marks are checked only after another second of
    // frames.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    for (const auto& m : marks) EXPECT_FALSE(m.Get()->activeSelf());
}
