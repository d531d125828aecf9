#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdManager.h"
#include "game/ads/SDKBundle.h"
#include "game/frame/LocalSave.h"
#include "game/frame/RefDataMgr.h"
#include "game/frame/SaveKeys.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/ShopMgr.h"
#include "game/ui/shop/ShopWindow.h"
#include "tests/game/frame/GameFixture.h"

namespace {

class ShopWindowTest : public GameFixture {
  protected:
    void Start(int maxLevel) {
        LocalSave::SetInt(SaveKey::CUR_MAX_LEVELSKIN, maxLevel);
        RefDataMgr::Instance().InitBasic();
        CurrencyMgr::Instance().Init();
        ShopMgr::Instance().Init();
        SDKBundle::settings.adsMode = "ready";
        SDKBundle::Start();
        Frames(1);
        WindowMgr::Instance().OpenWindow<ShopWindow>();
        Frames(15);  // the fade-in
    }
    ShopWindow* Win() { return ShopWindow::Instance(); }
    ShopItemView* Cell(int item) {
        for (auto& c : Win()->itemProxyList)
            if (c->shopItemInfo && c->shopItemInfo->refShop->ItemId == item) return c.get();
        return nullptr;
    }
    bool Unlocked(int item) { return LocalSave::GetBool(SaveKey::UnLockItemId(item), false); }

    fw::LogCapture log;
};

}  // namespace

// The reward of a video unlocks the skin selected when the video was asked for, even when the
// selection has moved on (to an unrevealed skin here) by the time the reward lands.
TEST_F(ShopWindowTest, AVideoUnlocksTheSkinItWasAskedFor) {
    Start(5);
    ASSERT_NE(Win(), nullptr);
    ASSERT_EQ(Win()->itemProxyList.size(), 9u);
    Frames(120);  // the first video loads
    ASSERT_TRUE(VellGames::AdManager::Instance()->IsRewardADReady());
    Cell(4)->OnClick();
    ASSERT_EQ(Win()->curSelectItem, Cell(4));
    Win()->OnBtnADClick();
    ASSERT_TRUE(fw::AdNetwork::Current().showing());
    // The selection moves by other means than a tap while the video plays.
    Cell(8)->OnClick();
    ASSERT_EQ(Win()->curSelectItem, Cell(8));
    while (fw::AdNetwork::Current().showing()) Frames(1);
    Frames(10);  // the 0.1 s until the reward
    EXPECT_TRUE(Unlocked(4));
    EXPECT_FALSE(Unlocked(8));
    EXPECT_EQ(ShopMgr::Instance().UseItemId(), 4);
    EXPECT_EQ(Win()->curSelectItem, Cell(4));
    EXPECT_EQ(Win()->modelView->ShownSkin(), "Skin_04");
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}

// A reward that lands after the shop was closed still unlocks and wears the skin, and the skin
// worn before is no longer in use: the next open shows one in-use mark, on the new skin.
TEST_F(ShopWindowTest, AVideoRewardAfterTheShopClosedLeavesOneSkinInUse) {
    Start(5);
    Frames(120);  // the first video loads
    ASSERT_TRUE(VellGames::AdManager::Instance()->IsRewardADReady());
    Cell(4)->OnClick();
    Win()->OnBtnADClick();
    ASSERT_TRUE(fw::AdNetwork::Current().showing());
    WindowMgr::Instance().CloseWindow<ShopWindow>();
    while (fw::AdNetwork::Current().showing()) Frames(1);
    Frames(30);  // the reward and the fade-out
    ASSERT_FALSE(Win()->hasOpen);
    EXPECT_TRUE(Unlocked(4));
    EXPECT_EQ(ShopMgr::Instance().UseItemId(), 4);
    EXPECT_EQ(ShopMgr::Instance().GetItemInfo(1)->itemState, ShopItemState::CanUse);
    WindowMgr::Instance().OpenWindow<ShopWindow>();
    Frames(15);
    std::vector<int> inUse;
    for (auto& c : Win()->itemProxyList)
        if (c->shopItemInfo && c->equipTran->activeSelf()) inUse.push_back(c->shopItemInfo->refShop->ItemId);
    EXPECT_EQ(inUse, std::vector<int>{4});
}

// The list is rebuilt in place at every open: the same cells, one per shop row, extra ones
// hidden; the balance follows GoldChange while the window is open.
TEST_F(ShopWindowTest, ReopeningReusesTheCellsAndTheBalanceFollowsTheCoins) {
    Start(3);
    std::vector<ShopItemView*> first;
    for (auto& c : Win()->itemProxyList) first.push_back(c.get());
    CurrencyMgr::Instance().SetGold(1500);
    EXPECT_EQ(Win()->txtGold->text(), "1.5K");
    WindowMgr::Instance().CloseWindow<ShopWindow>();
    Frames(15);
    CurrencyMgr::Instance().SetGold(20);  // heard by nobody while closed
    EXPECT_EQ(Win()->txtGold->text(), "1.5K");
    WindowMgr::Instance().OpenWindow<ShopWindow>();
    EXPECT_EQ(Win()->txtGold->text(), "20");
    ASSERT_EQ(Win()->itemProxyList.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Win()->itemProxyList[i].get(), first[i]);
    EXPECT_FALSE(Win()->itemPrefab->activeSelf()) << "the template stays hidden";
    EXPECT_FLOAT_EQ(Win()->itemsTran->anchoredPosition().y, ShopWindow::kListTop);
}
