// Each logical step of the game is one transaction of the settings store (so a kill leaves the
// save before or after it), and the counters it moves stay sound at the int limit and after a
// damaged save.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/boot/GameBoot.h"
#include "game/frame/LocalSave.h"
#include "game/frame/RefShop.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/levels/SceneMgr.h"
#include "game/ui/end/EndWindow.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/ShopMgr.h"
#include "tests/game/frame/GameFixture.h"

namespace {

// A store that notes, for every write, the transaction it belongs to (0: none).
class StepRecorder final : public fw::Prefs {
  public:
    // The real store lives in memory and does the work; this class forwards to it and adds the
    // bookkeeping.
    StepRecorder() : inner_(fw::SqlitePrefs::InMemory()) {}
    std::map<std::string, std::vector<int>> writes;  // key -> transaction of each write

    // The write is noted before it is forwarded, as in the other writing methods. Reads pass
    // through without a note.
    void SetInt(const std::string& k, int v) override { Note(k), inner_->SetInt(k, v); }
    int GetInt(const std::string& k, int d) const override { return inner_->GetInt(k, d); }
    void SetFloat(const std::string& k, float v) override { Note(k), inner_->SetFloat(k, v); }
    float GetFloat(const std::string& k, float d) const override { return inner_->GetFloat(k, d); }
    void SetString(const std::string& k, const std::string& v) override { Note(k), inner_->SetString(k, v); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return inner_->GetString(k, d);
    }
    bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
    void DeleteKey(const std::string& k) override { Note(k), inner_->DeleteKey(k); }
    void DeleteAll() override { inner_->DeleteAll(); }
    void Save() override { inner_->Save(); }
    void BeginTransaction() override {
        // Only the outermost begin opens a new number. A begin inside another raises the depth
        // alone, so writes from nested steps carry the number of the step around them.
        if (depth_++ == 0) ++transactions_;
        inner_->BeginTransaction();
    }
    void CommitTransaction() override {
        --depth_;
        inner_->CommitTransaction();
    }
    nlohmann::json ToJson() const override { return inner_->ToJson(); }

  private:
    // Numbers start at 1, which leaves 0 free to mean a write made outside any transaction.
    void Note(const std::string& k) { writes[k].push_back(depth_ > 0 ? transactions_ : 0); }
    std::unique_ptr<fw::Prefs> inner_;
    int depth_ = 0;
    // Never reset, so two transactions can't share a number even after writes has been cleared.
    int transactions_ = 0;
};

// Boots the game on a recording store, so that a test can run one step and ask which transaction
// its writes fell into.
class SaveStepsTest : public GameFixture {
  protected:
    void Boot(const std::map<std::string, int>& saved) {
        auto rec = std::make_unique<StepRecorder>();
        for (const auto& [k, v] : saved) rec->SetInt(k, v);
        rec->writes.clear();
        // The engine takes ownership in the next line, so the plain pointer must be taken before
        // the move. It is valid as long as the engine keeps this store; the next Boot replaces
        // both.
        recorder = rec.get();
        engine.SetPrefs(std::move(rec));
        GameBoot::Start(engine, {});
        Frames(2);
        // Writes made by the start-up itself are dropped, so that only those of the tested step
        // remain.
        recorder->writes.clear();
    }
    /// The one transaction that holds every write of `keys` since the last clear; 0 (and a
    /// failure) when they are not all in the same one.
    int OneTransaction(const std::vector<std::string>& keys) {
        // -1 means that no write has been seen yet; the first one sets the number the rest must
        // match.
        int tx = -1;
        for (const std::string& k : keys) {
            auto it = recorder->writes.find(k);
            if (it == recorder->writes.end()) {
                ADD_FAILURE() << k << " was not written";
                return 0;
            }
            // Repeated writes of a key count too. Writes of {3, 3} for one key and {3} for another
            // give 3; {3} and {4}, or any 0, are a failure.
            for (int t : it->second) {
                if (tx == -1) tx = t;
                if (t == 0 || t != tx) {
                    ADD_FAILURE() << k << " written outside the step's transaction";
                    return 0;
                }
            }
        }
        return tx;
    }
    StepRecorder* recorder = nullptr;
    fw::LogCapture log;
};

}  // namespace

TEST_F(SaveStepsTest, ALevelEndIsOneTransactionWithTheRewardAndBothCounters) {
    struct Case {
        const char* name;
        int scene;
        bool doubled;
    };
    // The doubled reward and the wrap of the scene number take other paths, and each must still
    // end in a single transaction.
    for (Case c : {Case{"plain reward", 3, false}, Case{"video reward", 3, true},
                   Case{"plain reward at the wrap", 25, false}}) {
        SCOPED_TRACE(c.name);
        Boot({{"SCENE_ID", c.scene}, {"CURSCENE_ID", c.scene}, {"Gold", 10}});
        EndWindow::OpenWin(80);
        Frames(5 * 60);
        if (c.doubled)
            EndWindow::Instance()->SuccessAD_DoubleGold();
        else
            EndWindow::Instance()->OnBtnGetClick();
        EXPECT_NE(OneTransaction({"Gold", "SCENE_ID", "CURSCENE_ID"}), 0);
        // From 10 coins, the reward of 80 gives 90 and the doubled one 170.
        EXPECT_EQ(LocalSave::GetInt("Gold"), 10 + (c.doubled ? 160 : 80));
        // After 25 the scene number goes back to 4, while CURSCENE_ID goes on to 26; for scene 3
        // both become 4.
        EXPECT_EQ(LocalSave::GetInt("SCENE_ID"), c.scene == 25 ? 4 : c.scene + 1);
        EXPECT_EQ(LocalSave::GetInt("CURSCENE_ID"), c.scene + 1);
        GameBoot::Stop(engine);
        // The next case boots again on the same engine, so the scene is emptied first.
        engine.scene().DestroyAll();
    }
}

TEST_F(SaveStepsTest, ASkinClaimAndSkinProgressAreOneTransactionEach) {
    Boot({{"PROGRESS", 2}});
    Send::SendMsg(SendType::TryUnLockItem, {2});
    EXPECT_NE(OneTransaction({SaveKey::UnLockItemId(2), "UseItemID"}), 0);
    // Both unlocks write UseItemID. Without clearing, it would hold writes from two transactions
    // and the next check would fail.
    recorder->writes.clear();
    ShopMgr::Instance().GetItemInfo(3)->UnLock();  // the shop's video unlock, a task's unlock
    EXPECT_NE(OneTransaction({SaveKey::UnLockItemId(3), "UseItemID"}), 0);
    recorder->writes.clear();
    // With 2 saved, this is the third point of progress: it goes back to 0 and the skin level
    // rises from its default of 2 to 3.
    Send::SendMsg(SendType::AddProgress);
    EXPECT_NE(OneTransaction({"PROGRESS", "CUR_MAX_LEVELSKIN"}), 0);
    EXPECT_EQ(LocalSave::GetInt("PROGRESS"), 0);
    EXPECT_EQ(LocalSave::GetInt("CUR_MAX_LEVELSKIN"), 3);
}

TEST_F(SaveStepsTest, APurchaseIsOneTransactionWithThePaymentAndTheUnlock) {
    Boot({{"Gold", 100000}});
    int item = 0, price = 0;
    // The item is looked up in the table, so the test doesn't depend on a fixed id or price. The
    // price must be above 0, or there would be no payment to find in the transaction.
    for (const auto& [id, row] : RefShop::cacheMap)
        if (row->UnLockType == UnLockType::Gold && row->Param > 0 && id != 1) {
            item = id;
            price = row->Param;
            break;
        }
    ASSERT_NE(item, 0) << "the shop table has an item sold for coins";
    ASSERT_TRUE(ShopMgr::Instance().BuyItem(item));
    EXPECT_NE(OneTransaction({"Gold", SaveKey::UnLockItemId(item), "UseItemID"}), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100000 - price);
    EXPECT_TRUE(LocalSave::GetBool(SaveKey::UnLockItemId(item)));

    // Short of coins: nothing paid, nothing unlocked, nothing written.
    CurrencyMgr::Instance().SetGold(price - 1);
    LocalSave::SetBool(SaveKey::UnLockItemId(item), false);
    // The two lines above wrote through the recorder as well, so it is cleared after them; what it
    // holds from here on comes from the refused purchase.
    recorder->writes.clear();
    EXPECT_FALSE(ShopMgr::Instance().BuyItem(item));
    EXPECT_TRUE(recorder->writes.empty());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), price - 1);
}

// A counter at the int limit stays there with one error line naming it; nothing wraps negative
// (the sanitizer build stops at a signed overflow, so this also shows none happens).
TEST_F(SaveStepsTest, CountersAtTheIntLimitHoldThereWithOneErrorLine) {
    struct Case {
        // The counter that reaches the limit and that the error line must name.
        const char* key;
        std::map<std::string, int> saved;
        // The values expected in the save once the step is done.
        std::map<std::string, int> after;
    };
    // The second Gold case starts 5 below the limit, so adding 80 would pass it and the balance
    // stops at INT_MAX. SCENE_ID and PROGRESS don't stay at the limit: their own rules then take
    // them to 4 and 0.
    const std::vector<Case> cases = {
        {"Gold", {{"Gold", INT_MAX}}, {{"Gold", INT_MAX}, {"CURSCENE_ID", 2}}},
        {"Gold", {{"Gold", INT_MAX - 5}}, {{"Gold", INT_MAX}}},
        {"CURSCENE_ID",
         {{"CURSCENE_ID", INT_MAX}, {"SCENE_ID", 7}},
         {{"CURSCENE_ID", INT_MAX}, {"SCENE_ID", 8}}},
        {"SCENE_ID", {{"SCENE_ID", INT_MAX}}, {{"SCENE_ID", 4}, {"CURSCENE_ID", 2}}},
        {"PROGRESS", {{"PROGRESS", INT_MAX}}, {{"PROGRESS", 0}, {"CUR_MAX_LEVELSKIN", 3}}},
        {"CUR_MAX_LEVELSKIN",
         {{"PROGRESS", 2}, {"CUR_MAX_LEVELSKIN", INT_MAX}},
         {{"PROGRESS", 0}, {"CUR_MAX_LEVELSKIN", INT_MAX}}},  // sent directly, see below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" from ") + nlohmann::json(c.saved).dump());
        Boot(c.saved);
        // Cleared after the boot, so the single error line counted below has to come from the
        // step.
        log.Clear();
        if (c.key == std::string("CUR_MAX_LEVELSKIN")) {
            // Every skin is revealed at that level, and the window's reveal sends no progress.
            Send::SendMsg(SendType::AddProgress);
        } else {
            EndWindow::OpenWin(80);  // sends AddProgress
            Frames(5 * 60);
            EndWindow::Instance()->OnBtnGetClick();
        }
        // Only range errors are counted, and each must begin with the key and a colon. A second
        // counter reported by mistake would therefore fail here too.
        int lines = 0;
        for (const auto& l : log.Lines())
            if (l.level == fw::LogLevel::Error && l.text.find("beyond the int range") != std::string::npos) {
                ++lines;
                EXPECT_EQ(l.text.rfind(c.key + std::string(":"), 0), 0u) << l.text;
            }
        EXPECT_EQ(lines, 1);
        for (const auto& [k, v] : c.after) EXPECT_EQ(LocalSave::GetInt(k), v) << k;
        GameBoot::Stop(engine);
        engine.scene().DestroyAll();
    }
}

TEST_F(SaveStepsTest, ANegativeSavedCounterIsABadValueReadAsTheDefault) {
    // Each value is below zero, and each counter is read as its own default: no coins, scene 1, no
    // progress and skin level 2.
    Boot({{"Gold", -5}, {"CURSCENE_ID", -3}, {"PROGRESS", -1}, {"CUR_MAX_LEVELSKIN", -9}});
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(SceneMgr::Instance().CurScene(), 1);
    EXPECT_EQ(ShopMgr::Instance().Progress(), 0);
    EXPECT_EQ(ShopMgr::Instance().MaxLevel(), 2);
    for (const char* key : {"Gold", "CURSCENE_ID", "PROGRESS", "CUR_MAX_LEVELSKIN"})
        EXPECT_TRUE(log.Contains(fw::LogLevel::Error, std::string(key))) << key;
    // The next step writes sound values over them.
    EndWindow::OpenWin(80);
    Frames(5 * 60);
    EndWindow::Instance()->OnBtnGetClick();
    // 0 + 80, not -5 + 80: the reward is added to the default. In the same way the scene counter
    // goes from 1 to 2.
    EXPECT_EQ(LocalSave::GetInt("Gold"), 80);
    EXPECT_EQ(LocalSave::GetInt("CURSCENE_ID"), 2);
}
