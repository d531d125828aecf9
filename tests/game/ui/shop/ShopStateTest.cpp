// The coin balance and the skin state that start-up reads from the save.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/frame/LocalSave.h"
#include "game/frame/RefDataMgr.h"
#include "game/frame/RefShop.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/ShopMgr.h"
#include "tests/game/frame/GameFixture.h"

using fw::LogCapture;
using fw::LogLevel;

namespace {

class ShopStateTest : public GameFixture {
  protected:
    // The table is loaded first because ShopMgr builds its items from the RefShop rows.
    // CurrencyMgr is not started here; a test that needs it calls its Init.
    void StartShop() {
        RefDataMgr::Instance().InitBasic();
        ShopMgr::Instance().Init();
    }
};

}  // namespace

TEST_F(ShopStateTest, EverySetOfTheBalanceIsSavedAndAnnounced) {
    // Recording starts before the first set, and the reference returned fills up as messages are
    // sent.
    auto& gold = Record(SendType::GoldChange);
    CurrencyMgr& c = CurrencyMgr::Instance();
    c.Init();
    EXPECT_EQ(c.Gold(), 0);
    c.SetGold(150);
    c.SetGold(100);
    // Setting the same balance again is announced too, with a change of 0.
    c.SetGold(100);
    EXPECT_EQ(LocalSave::GetInt(SaveKey::Gold), 100);
    ASSERT_EQ(gold.size(), 3u);
    // Each message holds the change and then the new balance: 0 to 150 gives 150, 150, and 150 to
    // 100 gives -50, 100.
    EXPECT_EQ(gold[0], nlohmann::json::array({150, 150}));
    EXPECT_EQ(gold[1], nlohmann::json::array({-50, 100}));
    EXPECT_EQ(gold[2], nlohmann::json::array({0, 100}));
}

TEST_F(ShopStateTest, SavedValuesOfTheWrongTypeReadAsDefaultsWithAnErrorLine) {
    // The values go straight into the prefs with types the managers do not expect: two strings and
    // a float where ints belong.
    engine.prefs()->SetString(SaveKey::Gold, "12abc");
    engine.prefs()->SetString(SaveKey::UseItemID, "two");
    engine.prefs()->SetFloat(SaveKey::CUR_MAX_LEVELSKIN, 5.5f);
    LogCapture log;
    CurrencyMgr::Instance().Init();
    StartShop();
    // The leading digits are not used: "12abc" gives 0, not 12. In the same way the 5.5 below
    // gives the default 2, not 5.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CurrencyMgr: saved Gold holds \"12abc\"; using 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ShopMgr: saved UseItemID holds \"two\"; using 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ShopMgr: saved CUR_MAX_LEVELSKIN holds a value that is not"));
    EXPECT_EQ(ShopMgr::Instance().UseItemId(), 1);
    EXPECT_EQ(ShopMgr::Instance().MaxLevel(), 2);
    // Stored ints, the default value included, are no error.
    log.Clear();
    // A stored 0 equals the default, so it must be told apart from a value that could not be read.
    engine.prefs()->SetInt(SaveKey::Gold, 0);
    CurrencyMgr::Instance().Init();
    engine.prefs()->SetInt(SaveKey::Gold, 250);
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 250);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ShopStateTest, AFreshSaveHasTheFirstSkinInUseAndTheRestLocked) {
    StartShop();
    ShopMgr& shop = ShopMgr::Instance();
    ASSERT_EQ(shop.itemInfoList.size(), 9u);
    for (size_t i = 0; i < shop.itemInfoList.size(); ++i) {
        EXPECT_EQ(shop.itemInfoList[i]->refShop->ItemId, static_cast<int>(i) + 1);
        EXPECT_EQ(shop.itemInfoList[i]->itemState, i == 0 ? ShopItemState::InUse : ShopItemState::Lock);
    }
    // Start-up also writes the first skin's unlock to the save; it does not only show it as in
    // use.
    EXPECT_TRUE(LocalSave::GetBool(SaveKey::UnLockItemId(1)));
    EXPECT_EQ(shop.Progress(), 0);
    EXPECT_EQ(shop.MaxLevel(), 2);
    EXPECT_TRUE(shop.HasNewItem());
    EXPECT_TRUE(shop.CanUnLock());
}

TEST_F(ShopStateTest, UnlockingPutsTheSkinInUseAndRefreshesEveryItem) {
    StartShop();
    // Recording begins after StartShop, so the lists hold only what the unlock sends.
    auto& use = Record(SendType::UseItemChange);
    auto& success = Record(SendType::UnLockItemSuccess);
    ShopMgr& shop = ShopMgr::Instance();
    // Through the bus, as the shop cell and the level end window ask for it.
    EXPECT_EQ(shop.GetItemInfo(3)->TryUnLockItem(), UnLockItemResult::Success);
    EXPECT_EQ(shop.GetItemInfo(3)->itemState, ShopItemState::InUse);
    // Skin 1 stays unlocked when skin 3 replaces it, so it goes to CanUse and not back to Lock.
    EXPECT_EQ(shop.GetItemInfo(1)->itemState, ShopItemState::CanUse);
    EXPECT_EQ(shop.UseItemId(), 3);
    EXPECT_EQ(use, std::vector<nlohmann::json>{nlohmann::json::array({3})});
    // The state sent is the one after the unlock's own refresh, before the skin was put on.
    EXPECT_EQ(success,
              std::vector<nlohmann::json>{nlohmann::json::array({static_cast<int>(ShopItemState::CanUse)})});
    EXPECT_EQ(shop.GetItemInfo(3)->TryUnLockItem(), UnLockItemResult::Unlocked);

    LogCapture log;
    // No row has the id 42: the call logs an error and leaves the skin in use as it was.
    shop.TryUnLockItem(42);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "iteminfo is null:42"));
    EXPECT_EQ(shop.UseItemId(), 3);
}

// A completed task unlocks its skins and puts the last of them in use; the skin worn before is no
// longer in use and the new one is, as after any other unlock.
TEST_F(ShopStateTest, ACompletedTaskUnlocksItsSkinAndLeavesOneInUse) {
    // StartShop is not used here, because the extra row has to be added between loading the table
    // and building the items.
    RefDataMgr::Instance().InitBasic();
    auto row = std::make_shared<RefShop>();
    row->ItemId = 10;
    row->SkinId = 10;
    row->UnLockType = UnLockType::Task;
    // The number that TaskComplete must carry to unlock this row; 6 leaves it locked and 7 opens
    // it.
    row->Param = 7;
    RefShop::cacheMap.Set(10, row);
    ShopMgr::Instance().Init();
    ShopMgr& shop = ShopMgr::Instance();
    Send::SendMsg(SendType::TaskComplete, {6});
    EXPECT_EQ(shop.GetItemInfo(10)->itemState, ShopItemState::Lock) << "another task";
    Send::SendMsg(SendType::TaskComplete, {7});
    EXPECT_TRUE(LocalSave::GetBool(SaveKey::UnLockItemId(10)));
    EXPECT_EQ(shop.UseItemId(), 10);
    EXPECT_EQ(shop.GetItemInfo(10)->itemState, ShopItemState::InUse);
    EXPECT_EQ(shop.GetItemInfo(1)->itemState, ShopItemState::CanUse);
}

TEST_F(ShopStateTest, EveryThirdCompletedLevelRevealsOneMoreSkin) {
    StartShop();
    ShopMgr& shop = ShopMgr::Instance();
    // Seven levels are two full rounds of three and one over: MaxLevel goes from 2 to 4 and
    // Progress is left at 1.
    for (int level = 1; level <= 7; ++level) Send::SendMsg(SendType::AddProgress);
    EXPECT_EQ(shop.MaxLevel(), 4);
    EXPECT_EQ(shop.Progress(), 1);
    EXPECT_FALSE(shop.CanUnLock());
}

TEST_F(ShopStateTest, ARandomLockedSkinOnlyOnceAllAreRevealed) {
    StartShop();
    ShopMgr& shop = ShopMgr::Instance();
    // 0 stands for no skin, as the ids start at 1. Skins are locked here, but not all are revealed
    // yet.
    EXPECT_EQ(shop.LockSkinID(), 0);  // MaxLevel 2
    shop.SetMaxLevel(10);
    for (int id = 1; id <= 9; ++id)
        if (id != 4 && id != 7) LocalSave::SetBool(SaveKey::UnLockItemId(id), true);
    // The unlocks were written straight to the save, so each item has to read its state again
    // before the draw.
    for (auto& item : shop.itemInfoList) item->Refresh();
    std::set<int> seen;
    // With even odds, 100 draws practically cannot miss one of the two locked skins, so the set
    // shows both that each can come up and that no other does.
    for (int i = 0; i < 100; ++i) seen.insert(shop.LockSkinID());
    EXPECT_EQ(seen, (std::set<int>{4, 7}));
    EXPECT_FALSE(shop.HasNewItem());
    LocalSave::SetBool(SaveKey::UnLockItemId(4), true);
    LocalSave::SetBool(SaveKey::UnLockItemId(7), true);
    for (auto& item : shop.itemInfoList) item->Refresh();
    // All are revealed but none is locked any more, so the answer is 0 again.
    EXPECT_EQ(shop.LockSkinID(), 0);
}
