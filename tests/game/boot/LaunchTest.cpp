/*
 * Checks the game's start-up, from adding the Launch component to the end of the first frame, and
 * the host that runs delayed calls and routines. Creating Launch applies the process settings at
 * once, while the managers come up in a numbered sequence during the first frame, so the tests
 * read the captured log before and after Frames(1). GameBoot::Start builds the main scene and
 * GameBoot::Stop takes it down again. A frame is 1/60 s, so timed checks run to just short of a
 * limit and then reach it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/boot/GameStateMgr.h"
#include "game/boot/Launch.h"
#include "game/frame/CoDelegator.h"
#include "game/frame/CrashCallBack.h"
#include "game/frame/LocalSave.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/side/SoundMgr.h"
#include "game/side/TimeMgr.h"
#include "game/ui/rate/RateWindow.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/ShopMgr.h"
#include "game/util/ToolMgr.h"
#include "tests/game/frame/GameFixture.h"

using fw::LogCapture;
using fw::LogLevel;

namespace {

class LaunchTest : public GameFixture {
  protected:
    /// Texts of the captured info lines that start with `prefix`, in order.
    static std::vector<std::string> InfoLines(const LogCapture& log, const std::string& prefix) {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, which makes rfind
        // a test for the prefix.
        for (const auto& l : log.Lines())
            if (l.level == LogLevel::Info && l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
        return out;
    }
};

}  // namespace

TEST_F(LaunchTest, CreationAppliesTheProcessSettingsInOrder) {
    // The capture has to exist before Launch is added, because its first lines are logged inside
    // AddComponent.
    LogCapture log;
    fw::SceneObject* o = engine.scene().CreateObject("Launch");
    // A host that is already there is kept, not doubled.
    CoDelegator* host = o->AddComponent<CoDelegator>();
    o->AddComponent<Launch>();

    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, " Launch Awake Begin......");
    EXPECT_EQ(log.Lines()[1].text, " VellFrameWork Version:0.2.4");
    const fw::ProcessSettings& s = engine.processSettings();
    EXPECT_EQ(s.currentCulture, "en-US");
    EXPECT_EQ(s.currentUICulture, "en-US");
    EXPECT_EQ(s.sleepTimeout, fw::ProcessSettings::kNeverSleep);
    EXPECT_EQ(s.vSyncCount, 1);
    // A null locale asks for the current one and changes nothing. The "C" locale keeps the point
    // as decimal separator in C number formatting and parsing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(o->GetComponents<CoDelegator>().size(), 1u);
    EXPECT_EQ(o->GetComponent<CoDelegator>(), host);
    EXPECT_EQ(o->GetComponents<SoundMgr>().size(), 1u);
    EXPECT_TRUE(o->IsPersistent());
    // Nothing of the start-up runs before the first frame.
    EXPECT_TRUE(InfoLines(log, "InitLogic").empty());
    EXPECT_EQ(Launch::Instance(), o->GetComponent<Launch>());
}

TEST_F(LaunchTest, ACultureWithOtherNumberConventionsIsRefused) {
    LogCapture log;
    fw::ProcessSettings s;
    EXPECT_TRUE(s.SetCulture("en-US"));
    EXPECT_FALSE(s.SetCulture("de-DE"));
    // A refused culture leaves the last accepted one in place.
    EXPECT_EQ(s.currentCulture, "en-US");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "culture de-DE is not supported"));
}

TEST_F(LaunchTest, TheMainSceneBuildsTheStartUpObjectAndTheDiagonalCamera) {
    GameBoot::Start(engine, {});
    fw::SceneObject* startup = engine.scene().Find("Launch");
    ASSERT_NE(startup, nullptr);
    EXPECT_NE(startup->GetComponent<Launch>(), nullptr);
    EXPECT_NE(startup->GetComponent<CrashCallBack>(), nullptr);
    EXPECT_EQ(startup->transform()->parent(), nullptr);

    fw::Camera* cam = fw::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic());
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 10);
    // Looking from (-7, 14, -7) towards the origin.
    fw::Vector3 want = fw::Vector3{7, -14, 7}.normalized();
    fw::Vector3 fwd = cam->transform()->forward();
    EXPECT_NEAR(fwd.x, want.x, 1e-4);
    EXPECT_NEAR(fwd.y, want.y, 1e-4);
    EXPECT_NEAR(fwd.z, want.z, 1e-4);
    EXPECT_NE(engine.scene().Find("Directional Light"), nullptr);
}

TEST_F(LaunchTest, TheFirstFrameBringsTheManagersUpInOrder) {
    LogCapture log;
    GameBoot::Start(engine, {});
    // Starting only builds the scene; the managers wait for the first frame.
    EXPECT_TRUE(InfoLines(log, "InitLogic").empty());
    Frames(1);

    // Compared as a whole, so a step that is missing, added or moved fails the test. The switch to
    // the main state comes last, after all the managers are up.
    std::vector<std::string> want = {"InitLogic 1: ObjectPool.Init",
                                     "InitLogic 2: BattleMgr.Init",
                                     "InitLogic 3: GradeMgr.Init",
                                     "InitLogic 4: GuildMgr.InitMsg, GuildMgr.InitGuild",
                                     "InitLogic 5: CurrencyMgr.Init",
                                     "InitLogic 6: ScoreMgr.Init",
                                     "InitLogic 7: ShopMgr.Init",
                                     "InitLogic 8: SceneMgr.Init",
                                     "InitLogic 9: PlayerMgr.InitMsg, PlayerMgr.CreatePlayer",
                                     "InitLogic 10: CameraMgr.Init",
                                     "InitLogic 11: RateMgr.Init",
                                     "InitLogic 12: TaskMgr.Init",
                                     "InitLogic 13: GiftMgr",
                                     "InitLogic 14: TimeMgr.Init",
                                     "InitLogic 15: SignMgr.Init",
                                     "InitLogic 16: SettingsMgr.Init",
                                     "InitLogic 17: GameStateMgr.SwitchState(Main)"};
    EXPECT_EQ(InfoLines(log, "InitLogic"), want);
    // The tables were loaded before the shop built its list; the pool root exists.
    auto lines = log.Lines();
    // The index of the first line with exactly this text; comparing two of them tells which was
    // logged first.
    auto at = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(at("LoadTable:<shop> end !!! cnt:9"), at("InitLogic 1: ObjectPool.Init"));
    EXPECT_EQ(ShopMgr::Instance().itemInfoList.size(), 9u);
    EXPECT_EQ(ShopMgr::Instance().itemInfoList[0]->itemState, ShopItemState::InUse);
    EXPECT_NE(ObjectPool::Instance().PoolTrans(), nullptr);
    // Listeners registered during start-up hear their messages.
    Send::SendMsg(SendType::ShowRate);
    // The window exists and is open because the message just sent reached a listener that the
    // start-up had registered.
    ASSERT_NE(RateWindow::Instance(), nullptr);
    EXPECT_TRUE(RateWindow::Instance()->hasOpen);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    // The shipped content builds without a single error line.
    for (const auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;

    // The start-up runs once.
    log.Clear();
    // The log was cleared after the first frame, so any step found now would be a second run.
    Frames(2);
    EXPECT_TRUE(InfoLines(log, "InitLogic").empty());
}

TEST_F(LaunchTest, TheTimeGateOpensAfter180SecondsOfGameTime) {
    GameBoot::Start(engine, {});
    Frames(1);
    TimeMgr& time = TimeMgr::Instance();
    EXPECT_FALSE(time.isExceedTime);
    // 180 s of game time at a time scale of 3: 60 s of frames.
    engine.time().SetTimeScale(3);
    // 60 * 60 - 2 = 3598 frames at 3/60 s each are 179.9 s, just short of the gate; the two frames
    // after the check bring them to 180 s.
    Frames(60 * 60 - 2);
    EXPECT_FALSE(time.isExceedTime);
    Frames(2);
    EXPECT_TRUE(time.isExceedTime);
}

TEST_F(LaunchTest, TheStateLineShowsTheGameStateTheCameraAndTheBalance) {
    // The balance is stored before the start, so that the currency manager finds it when it comes
    // up.
    engine.prefs()->SetInt("Gold", 320);
    GameBoot::Start(engine, {});
    Frames(1);
    nlohmann::json state = fw::Trace::CollectState();
    EXPECT_EQ(state["curState"], "Main");
    EXPECT_EQ(state["gold"], 320);
    EXPECT_EQ(state["camera"]["orthographicSize"], 10.0);
    EXPECT_EQ(state["camera"]["position"], nlohmann::json::array({-7.0, 14.0, -7.0}));
    GameBoot::Stop(engine);
    // Stopping also removes the camera and the manager instances, so nothing is carried into a
    // later start.
    EXPECT_EQ(fw::Camera::main(), nullptr);
    EXPECT_FALSE(CurrencyMgr::HasInstance());
    EXPECT_FALSE(fw::Trace::CollectState().contains("gold"));  // gone with the start-up object
}

// ---- the routine host

using CoDelegatorTest = GameFixture;

TEST_F(CoDelegatorTest, DelayedCallsRunOnGameTimeAndStopWithTheHost) {
    int fired = 0;
    ToolMgr::Instance().DelayCallBack([&] { ++fired; }, 1.0f);
    // One second is 60 frames: after 59 the call is still waiting, and the next frame runs it.
    Frames(59);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    // Another full second shows that the call fires once and doesn't repeat.
    Frames(60);
    EXPECT_EQ(fired, 1);

    // A wait that is negative or not a number runs in the next frame instead of never.
    ToolMgr::Instance().DelayCallBack([&] { fired += 10; }, -3.0f);
    ToolMgr::Instance().DelayCallBack([&] { fired += 100; }, std::nanf(""));
    Frames(1);
    // The earlier 1 plus 10 plus 100: each call has its own digit, so the sum shows that both ran
    // exactly once.
    EXPECT_EQ(fired, 111);

    CoDelegator* host = CoDelegator::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name(), "CoDelegator");
    ToolMgr::Instance().DelayCallBack([&] { fired = -1; }, 0.5f);
    // Pending calls belong to the host, so destroying its object drops them. Had the call
    // survived, fired would be -1 after its 30 frames.
    engine.scene().Destroy(host->gameObject());
    Frames(60);
    EXPECT_EQ(fired, 111);
}

TEST_F(CoDelegatorTest, RoutinesRepeatUntilTheyEndOrAreStopped) {
    CoDelegator* host = CoDelegator::Instance();
    int a = 0, b = 0;
    // A routine returns the seconds to wait before its next step, and a negative value ends it.
    // This one returns 0 after steps 1 and 2 and -1 after step 3, so a stays at 3 although five
    // more frames run.
    fw::RoutineHandle ra = host->StartCoroutine([&] { return ++a < 3 ? 0.0f : -1.0f; });
    fw::RoutineHandle rb = host->StartCoroutine([&] {
        ++b;
        return 0.0f;
    });
    EXPECT_EQ(a, 1);  // the first step runs at once
    EXPECT_EQ(host->runningCount(), 2);
    Frames(5);
    EXPECT_EQ(a, 3);
    EXPECT_FALSE(ra.IsRunning());
    host->StopCoroutine(rb);
    // The count at the moment of stopping is kept, so the check doesn't depend on how many steps
    // ran before.
    int stoppedAt = b;
    Frames(3);
    EXPECT_EQ(b, stoppedAt);
    EXPECT_EQ(host->runningCount(), 0);

    host->StartCoroutine([&] { return 0.0f; });
    host->StartCoroutine([&] { return 0.0f; });
    host->StopAllCoroutines();
    // Stopped routines leave the count at once, without a frame in between.
    EXPECT_EQ(host->runningCount(), 0);

    LogCapture log;
    // An empty routine is refused with an error, and the handle that comes back is simply not
    // running.
    EXPECT_FALSE(host->StartCoroutine(nullptr).IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "StartCoroutine without a routine"));
}
