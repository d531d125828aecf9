// The level complete and level failed windows on the shipped window assets, with the simulated
// ad network behind the facade.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdManager.h"
#include "game/ads/SDKBundle.h"
#include "game/frame/LocalSave.h"
#include "game/frame/RefDataMgr.h"
#include "game/frame/SaveKeys.h"
#include "game/side/TimeMgr.h"
#include "game/ui/VellMsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/end/EndFailWindow.h"
#include "game/ui/end/EndWindow.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/ShopMgr.h"
#include "tests/game/frame/GameFixture.h"

namespace {

constexpr const char* kEnd = "ModalPanel/Win_EndWindow/Root/";
constexpr const char* kFail = "ModalPanel/Win_EndFailWindow/Root/";
constexpr int kSecond = 60;  // frames

class EndWindowTest : public GameFixture {
  protected:
    void Start(const char* ads) {
        RefDataMgr::Instance().InitBasic();
        CurrencyMgr::Instance().Init();
        ShopMgr::Instance().Init();
        SDKBundle::settings.adsMode = ads;
        SDKBundle::Start();
        skip = &Record(SendType::Skip);
        fly = &Record(SendType::ShowFlyEffect);
        unlock = &Record(SendType::TryUnLockItem);
        Frames(1);
    }
    EndWindow* Win() { return EndWindow::Instance(); }
    std::string Text(const std::string& path) {
        fw::Transform* t = Win()->transform()->Find("Root/" + path);
        auto* text = t ? t->gameObject()->GetComponent<fw::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    bool Shown(const std::string& path) {
        fw::Transform* t = Win()->transform()->Find("Root/" + path);
        return t && t->gameObject()->activeInHierarchy();
    }
    /// Presses and releases at the centre of the element at `path` below the UI root.
    void Tap(const std::string& path) {
        auto p = fw::UISystem::Current().ScreenCenterOf(path);
        ASSERT_TRUE(p.has_value()) << path;
        engine.input().QueuePointer(fw::PointerEvent::Kind::Down, *p);
        Frames(1);
        engine.input().QueuePointer(fw::PointerEvent::Kind::Up, *p);
        Frames(1);
    }
    float Plane() { return Win()->darkMaterial ? Win()->darkMaterial->GetVector("_PlanePosition").y : -99; }
    /// Opens the window with `gold` and runs until its reward panel has counted up and the plain
    /// button is in (the reveal, if any, the panel, the count and the button: 4 s and a frame).
    void OpenToReward(int gold) {
        EndWindow::OpenWin(gold);
        Frames(4 * kSecond + 2);
    }

    std::vector<nlohmann::json>* skip = nullptr;
    std::vector<nlohmann::json>* fly = nullptr;
    std::vector<nlohmann::json>* unlock = nullptr;
    fw::LogCapture log;
};

}  // namespace

// A reward of 83: the plain button shows 83 at once; the reward line counts to 83 and the double
// button to 166; the plain reward pays 83 with 5 fly-in coins, the video one 166 with 15.
class EndRewardTest : public EndWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndRewardTest, TheRewardShowsCountsUpAndIsPaidOnce) {
    const bool doubled = GetParam();
    Start("instant");
    CurrencyMgr::Instance().SetGold(500);
    EndWindow::OpenWin(83);
    EXPECT_EQ(Text("Reward/btnCollect/btnCollect"), "83");
    EXPECT_EQ(Text("Reward/bgReword/txtMoney"), "0");
    EXPECT_EQ(Text("bgCoin/Text"), "500");
    EXPECT_FALSE(Shown("Reward"));
    Frames(2 * kSecond + 1);  // reveal, then the panel's scale-in
    EXPECT_TRUE(Shown("Reward/btnAD"));
    EXPECT_FALSE(Shown("Reward/btnCollect"));
    Frames(kSecond / 2);
    const int half = std::stoi(Text("Reward/bgReword/txtMoney"));
    EXPECT_GT(half, 20);
    EXPECT_LT(half, 63);
    Frames(kSecond / 2 + 1);
    EXPECT_EQ(Text("Reward/bgReword/txtMoney"), "83");
    EXPECT_EQ(Text("Reward/btnAD/txtCoin"), "166");
    EXPECT_TRUE(Shown("Reward/btnCollect"));  // scaling in from here
    Frames(kSecond);

    if (doubled) {
        Tap(std::string(kEnd) + "Reward/btnAD");
        Frames(12);  // the video ends on the next frame, the reward follows 0.1 s later
    } else {
        Tap(std::string(kEnd) + "Reward/btnCollect");
    }
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500 + (doubled ? 166 : 83));
    EXPECT_EQ(skip->size(), 1u);
    ASSERT_EQ(fly->size(), 1u);
    EXPECT_EQ((*fly)[0], nlohmann::json::array({doubled ? 15 : 5}));
    EXPECT_FALSE(Win()->hasOpen);
}

INSTANTIATE_TEST_SUITE_P(PlainAndDoubled, EndRewardTest, ::testing::Bool());

// Taps go to the ad layer, not to the window below, while the video shows and in the 0.1 s
// between the video's end and its reward: the doubled reward is paid, once.
TEST_F(EndWindowTest, TapsUntilAVideosRewardLandOnTheAdLayer) {
    Start("ready");
    OpenToReward(90);
    ASSERT_TRUE(VellGames::AdManager::Instance()->IsRewardADReady());
    Tap(std::string(kEnd) + "Reward/btnAD");
    ASSERT_TRUE(fw::AdNetwork::Current().showing());
    Tap(std::string(kEnd) + "Reward/btnCollect");  // lands on the video's shade
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_TRUE(Win()->hasOpen);
    // Run to the reward notification, then tap the plain reward within the 0.1 s.
    while (fw::AdNetwork::Current().showing()) Frames(1);
    EXPECT_TRUE(fw::AdNetwork::Current().inputHeld());
    Tap(std::string(kEnd) + "Reward/btnCollect");
    Frames(kSecond);
    EXPECT_FALSE(fw::AdNetwork::Current().inputHeld());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 180);
    EXPECT_EQ(skip->size(), 1u);
    EXPECT_EQ(*fly, std::vector<nlohmann::json>{nlohmann::json::array({15})});
}

// A claim video's reward that arrives after the offer was declined (by a call, since taps are
// caught meanwhile) unlocks nothing.
TEST_F(EndWindowTest, AClaimVideoAfterTheDeclineUnlocksNothing) {
    Start("ready");
    ShopMgr::Instance().SetProgress(2);
    EndWindow::OpenWin(80);
    Frames(3 * kSecond + 2);  // reveal, offer, decline button
    ASSERT_TRUE(Shown("SkinUnlock/btnCollect"));
    Tap(std::string(kEnd) + "SkinUnlock/btnAD");
    ASSERT_TRUE(fw::AdNetwork::Current().showing());
    while (fw::AdNetwork::Current().showing()) Frames(1);
    Win()->OnBtnThanksClick();
    Frames(kSecond);
    EXPECT_TRUE(log.Contains(fw::LogLevel::Info, "ad_ClaimSkin_Reward_Done"));
    EXPECT_TRUE(unlock->empty());
    EXPECT_EQ(ShopMgr::Instance().UseItemId(), 1);
    EXPECT_TRUE(Shown("Reward"));
}

TEST_F(EndWindowTest, WithoutAReadyVideoTheTipShowsAndTheWindowStays) {
    Start("never");
    OpenToReward(70);
    Tap(std::string(kEnd) + "Reward/btnAD");
    VellMsgTipWindow* tip = VellMsgTipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->hasOpen);
    EXPECT_EQ(tip->txtTitle->text(), "Please wait, AD not ready");
    EXPECT_TRUE(Win()->hasOpen);
    EXPECT_TRUE(Shown("Reward/btnAD"));
    EXPECT_TRUE(Shown("Reward/btnCollect"));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_TRUE(skip->empty());
}

// The skin progress over four level ends from a fresh save: three steps of the silhouette of
// skin 2, its offer (claimed for a video), then the silhouette of skin 3.
TEST_F(EndWindowTest, SkinProgressOverFourLevelEnds) {
    Start("instant");
    struct Row {
        int skin;
        float from;
        int progressAfter;
        int maxLevelAfter;
        bool offer;
    };
    const Row rows[] = {
        {2, -0.6f, 1, 2, false},
        {2, 0.6f, 2, 2, false},
        {2, 1.8f, 0, 3, true},
        {3, -0.6f, 1, 3, false},
    };
    ShopMgr& shop = ShopMgr::Instance();
    int end = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("level end " + std::to_string(++end));
        EndWindow::OpenWin(80);
        EXPECT_EQ(Win()->curItemId, r.skin);
        EXPECT_TRUE(Shown("CharMask/Skin_0" + std::to_string(r.skin)));
        EXPECT_FALSE(Shown("CharMask/Skin_0" + std::to_string(r.skin + 1)));
        EXPECT_FLOAT_EQ(Plane(), r.from);
        Frames(kSecond + 1);
        EXPECT_NEAR(Plane(), r.from + 1.2f, 1e-4);
        EXPECT_EQ(shop.Progress(), r.progressAfter);
        EXPECT_EQ(shop.MaxLevel(), r.maxLevelAfter);
        EXPECT_EQ(Shown("SkinUnlock"), r.offer);
        EXPECT_EQ(Shown("Reward"), !r.offer);
        if (r.offer) {
            Frames(2 * kSecond);
            Tap(std::string(kEnd) + "SkinUnlock/btnAD");
            Frames(12);
            // The skin shown at open, not the one revealed next.
            EXPECT_EQ(*unlock, std::vector<nlohmann::json>{nlohmann::json::array({2})});
            EXPECT_EQ(shop.UseItemId(), 2);
            EXPECT_FALSE(Shown("SkinUnlock"));
            EXPECT_TRUE(Shown("Reward"));
        }
        Frames(3 * kSecond + 2);
        Tap(std::string(kEnd) + "Reward/btnCollect");
        EXPECT_FALSE(Win()->hasOpen);
        Frames(kSecond);
    }
    EXPECT_EQ(skip->size(), 4u);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 320);
}

// Once every skin is revealed a random locked skin is offered in colour, and declining it goes to
// the reward.
TEST_F(EndWindowTest, AllRevealedOffersALockedSkinInColour) {
    Start("instant");
    ShopMgr& shop = ShopMgr::Instance();
    shop.SetMaxLevel(10);
    for (int id = 1; id <= 9; ++id)
        if (id != 6) LocalSave::SetBool(SaveKey::UnLockItemId(id), true);
    for (auto& item : shop.itemInfoList) item->Refresh();
    EndWindow::OpenWin(75);
    EXPECT_EQ(Win()->curItemId, 6);
    EXPECT_TRUE(Shown("Char/Skin_06"));
    for (fw::Transform* m : Win()->charMasks) EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_TRUE(Shown("SkinUnlock"));
    Frames(kSecond + 1);  // the decline button is still scaling in
    Frames(kSecond + 1);
    Tap(std::string(kEnd) + "SkinUnlock/btnCollect");
    EXPECT_FALSE(Shown("SkinUnlock"));
    EXPECT_TRUE(Shown("Reward"));
    EXPECT_TRUE(unlock->empty());
    EXPECT_EQ(shop.Progress(), 0);  // nothing revealed any more, nothing counted
}

TEST_F(EndWindowTest, TheInterstitialIsAskedForOnlyOnceTheStartUpGateHasOpened) {
    Start("instant");
    TimeMgr::Instance().Init();
    VellGames::AdManager* ads = VellGames::AdManager::Instance();
    EndWindow::OpenWin(80);
    EXPECT_EQ(ads->m_intertitialAdCount, 0);
    Frames(5 * kSecond);
    Tap(std::string(kEnd) + "Reward/btnCollect");
    TimeMgr::Instance().isExceedTime = true;
    EndWindow::OpenWin(80);
    EXPECT_EQ(ads->m_intertitialAdCount, 1);
    EXPECT_TRUE(fw::AdNetwork::Current().showing());
}

// The window asset carries a coloured and a silhouette model for every skin of the shop table, and
// the silhouette material the reveal moves.
TEST_F(EndWindowTest, TheAssetHasBothModelsOfEveryShopSkin) {
    Start("instant");
    EndWindow* w = Win();
    ASSERT_NE(w, nullptr);
    w->InitSkin();
    auto names = [](const std::vector<fw::Transform*>& list) {
        std::set<std::string> out;
        for (fw::Transform* t : list) out.insert(t->gameObject()->name());
        return out;
    };
    for (const auto& item : ShopMgr::Instance().itemInfoList) {
        const std::string name = "Skin_0" + std::to_string(item->refShop->SkinId);
        EXPECT_TRUE(names(w->chars).count(name)) << name;
        EXPECT_TRUE(names(w->charMasks).count(name)) << name;
    }
    ASSERT_NE(w->darkMaterial, nullptr);
    EXPECT_EQ(w->darkMaterial->shader(), fw::Material::Shader::PlaneReveal);
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}

TEST_F(EndWindowTest, TheFailWindowReportsEachOpeningAndClosesBeforeTheRestart) {
    Start("instant");
    LocalSave::SetInt(SaveKey::CURSCENE_ID, 7);
    std::vector<bool> openAtRestart;
    Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Bind(this, 99, [&](const BoxedArgs&) {
                          openAtRestart.push_back(EndFailWindow::Instance()->hasOpen);
                      }));
    for (int i = 0; i < 2; ++i) {
        WindowMgr::Instance().OpenWindow("EndFailWindow");
        Frames(kSecond);
        Tap(std::string(kFail) + "Reward/btnAD");
    }
    int reports = 0;
    for (const auto& line : log.Lines())
        if (line.text == "TrackCustomEvent FailLevel:7") ++reports;
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(openAtRestart, (std::vector<bool>{false, false}));
}
