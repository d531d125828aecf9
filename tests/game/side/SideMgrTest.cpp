// The side managers that start-up brings up: sign-in, tasks, score.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/side/ScoreMgr.h"
#include "game/side/SignMgr.h"
#include "game/side/TaskMgr.h"
#include "tests/game/frame/GameFixture.h"

using fw::LogCapture;
using fw::LogLevel;
using namespace std::chrono;

namespace {

// Runs the sign-in, task and score managers against stored preferences and checks the messages
// they send. Values are stored before a manager's Init, which picks them up; later calls then
// change the counters, the save and the recorded messages. A sign-in raises a counter that the
// task manager compares with a task's condition, so one call can also complete a task. The task
// table is static and outlives a test, so the destructor empties it. Dates are counted back
// through sys_days, which carries over month ends: 3 days before 2024-03-01 is 2024-02-27.
class SideMgrTest : public GameFixture {
  protected:
    ~SideMgrTest() override { RefTask::cacheMap.clear(); }
    static std::string DaysAgo(int n) {
        return SignMgr::DateText(year_month_day{sys_days{SignMgr::Today()} - days{n}});
    }
};

}  // namespace

TEST_F(SideMgrTest, ALastSignInThatIsNoDateCountsAsYesterday) {
    struct Case {
        const char* saved;
        bool bad;
    } cases[] = {
        {"yesterday", true}, {"2024-13-01", true}, {"2024-02-30", true}, {"2024-01-01x", true}, {"", true}};
    for (const auto& c : cases) {
        engine.prefs()->SetString(SaveKey::LastSignedTime, c.saved);
        // A new capture for each case, so an error logged for an earlier string can't satisfy this
        // one.
        LogCapture log;
        SignMgr::Instance().Init();
        EXPECT_EQ(log.Contains(LogLevel::Error, "is not a date; using " + DaysAgo(1)), c.bad) << c.saved;
        EXPECT_EQ(SignMgr::Instance().IntervalDays(), 1) << c.saved;
        EXPECT_TRUE(SignMgr::Instance().CanSign());
    }
    // Stored with another type, or absent: the default, silently.
    engine.prefs()->SetInt(SaveKey::LastSignedTime, 20240101);
    LogCapture log;
    SignMgr::Instance().Init();
    EXPECT_EQ(SignMgr::Instance().IntervalDays(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SideMgrTest, SigningInCountsTheDayOnceAndCanCompleteATask) {
    engine.prefs()->SetString(SaveKey::LastSignedTime, DaysAgo(3));
    auto row = std::make_shared<RefTask>();
    row->TaskId = 5;
    row->TaskType = TaskType::SignInDay;
    // The first sign-in takes the day counter from 0 to 1, which already meets this condition.
    row->Condition = 1;
    RefTask::cacheMap.Set(5, row);
    auto& days = Record(SendType::SignDayChange);
    auto& done = Record(SendType::TaskComplete);

    TaskMgr::Instance().Init();
    SignMgr& sign = SignMgr::Instance();
    sign.Init();
    EXPECT_EQ(sign.IntervalDays(), 3);
    ASSERT_TRUE(sign.Sign());
    EXPECT_FALSE(sign.Sign());
    EXPECT_EQ(LocalSave::GetString(SaveKey::LastSignedTime), DaysAgo(0));
    EXPECT_EQ(LocalSave::GetInt(SaveKey::SignInDay), 1);
    // One message with the argument 1: the refused second Sign sent nothing.
    EXPECT_EQ(days, std::vector<nlohmann::json>{nlohmann::json::array({1})});
    EXPECT_EQ(done, std::vector<nlohmann::json>{nlohmann::json::array({5})});
    EXPECT_TRUE(LocalSave::GetBool(SaveKey::TaskComplete(5)));
    EXPECT_TRUE(sign.SignList()[0].isSigned);
    EXPECT_FALSE(sign.SignList()[1].isSigned);
    // A complete task stays complete in the next run and is not announced again.
    SingletonRegistry::DestroyAll();
    done.clear();
    auto& again = Record(SendType::TaskComplete);
    TaskMgr::Instance().Init();
    EXPECT_TRUE(TaskMgr::Instance().taskList[0]->isComplete);
    // The saved counter still meets the condition, so a task that had lost its complete flag would
    // be announced here.
    Send::SendMsg(SendType::TaskValueChange, {TaskType::SignInDay});
    EXPECT_TRUE(again.empty());
}

TEST_F(SideMgrTest, ANewBestScoreIsSavedUnderItsTaskCounterName) {
    // The key is spelled out so that a change to the stored name fails here; 7 is the score to
    // beat, so 5 is ignored and 9 replaces it.
    engine.prefs()->SetInt("BestScore", 7);
    auto& values = Record(SendType::TaskValueChange);
    ScoreMgr& score = ScoreMgr::Instance();
    score.Init();
    EXPECT_EQ(score.BestScore(), 7);
    score.SetScore(5);
    EXPECT_TRUE(values.empty());
    score.SetScore(9);
    EXPECT_EQ(engine.prefs()->GetInt("BestScore", 0), 9);
    // The task type travels as its integer value, hence the cast.
    EXPECT_EQ(values,
              std::vector<nlohmann::json>{nlohmann::json::array({static_cast<int>(TaskType::BestScore)})});
}
