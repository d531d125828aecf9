// The gift offer and the restart/skip confirmation on the shipped window assets, with the
// simulated ad network behind the facade.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/SDKBundle.h"
#include "game/frame/RefDataMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/ui/VellMsgTipWindow.h"
#include "game/ui/gift/GiftWindow.h"
#include "game/ui/gift/TipWindow.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "tests/game/frame/GameFixture.h"

namespace {

constexpr const char* kGift = "ModalPanel/Win_GiftWindow/Root/bg/";
constexpr const char* kTip = "ModalPanel/Win_TipWindow/Root/bg/";

class GiftTipTest : public GameFixture {
  protected:
    void Start(const char* ads) {
        RefDataMgr::Instance().InitBasic();
        CurrencyMgr::Instance().Init();
        SDKBundle::settings.adsMode = ads;
        SDKBundle::Start();
        sent.clear();
        speed = &Record(SendType::DoubleSpeedOn);
        fly = &Record(SendType::ShowFlyEffect);
        gold = &Record(SendType::GoldChange);
        restart = &Record(SendType::Restart);
        skip = &Record(SendType::Skip);
        Frames(1);
    }
    static bool Shown(fw::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    void Tap(const std::string& path) {
        auto p = fw::UISystem::Current().ScreenCenterOf(path);
        ASSERT_TRUE(p.has_value()) << path;
        engine.input().QueuePointer(fw::PointerEvent::Kind::Down, *p);
        Frames(1);
        engine.input().QueuePointer(fw::PointerEvent::Kind::Up, *p);
        Frames(1);
    }
    /// Opens the gift offer under `seed` and lets its opening animation finish.
    GiftWindow* OpenGift(uint32_t seed) {
        engine.random().Seed(seed);
        GiftWindow* w = GiftWindow::Instance();
        w->OpenWin();
        Frames(20);
        return w;
    }
    bool TipShown() {
        VellMsgTipWindow* t = VellMsgTipWindow::Instance();
        return t && t->hasOpen;
    }

    std::vector<nlohmann::json>*speed = nullptr, *fly = nullptr, *gold = nullptr, *restart = nullptr,
    *skip = nullptr;
    fw::LogCapture log;
};

// Whatever the seed draws, the offer is consistent: the video version shows only the video button,
// 60 to 99 coins or "2 min"; the free version only the free button, 10 to 29 coins or "30
// seconds"; coins show the amount, speed the speed text; the icon names the version and kind.
TEST_F(GiftTipTest, EveryDrawnOfferShowsOneTakeButtonAndItsAmount) {
    Start("never");
    bool sawVideo = false, sawFree = false, sawSpeed = false, sawGold = false;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        GiftWindow* w = OpenGift(seed);
        const bool video = Shown(w->btnADGet);
        EXPECT_NE(video, Shown(w->btnGet));
        const bool coins = w->type == GiftType::Gold;
        EXPECT_EQ(Shown(w->txtGold), coins);
        EXPECT_EQ(Shown(w->txtSpeed), !coins);
        EXPECT_GE(w->gold, video ? 60 : 10);
        EXPECT_LT(w->gold, video ? 100 : 30);
        if (coins) {
            EXPECT_EQ(w->txtGold->text(), std::to_string(w->gold));
        }
        EXPECT_EQ(w->txtSpeed->text(), video ? "Speed up within 2 min!" : "Speed up within 30 seconds!");
        const std::string icon = std::string(video ? "giftAD" : "gift") + (coins ? "Coin" : "Speed");
        ASSERT_NE(w->imgIcon->sprite(), nullptr);
        EXPECT_EQ(w->imgIcon->sprite()->name, icon);
        sawVideo |= video, sawFree |= !video, sawSpeed |= !coins, sawGold |= coins;
        Tap(std::string(kGift) + "btnClose");
        Frames(10);
        EXPECT_FALSE(w->hasOpen);
    }
    EXPECT_TRUE(sawVideo && sawFree && sawSpeed && sawGold) << "the seeds cover every offer";
    // Declining grants nothing.
    EXPECT_TRUE(speed->empty());
    EXPECT_TRUE(fly->empty());
    EXPECT_TRUE(gold->empty());
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}

// While double speed runs every offer is coins.
TEST_F(GiftTipTest, DoubleSpeedMakesEveryOfferCoins) {
    Start("never");
    PlayerMgr::Instance().DoubleSpeed = true;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        GiftWindow* w = OpenGift(seed);
        EXPECT_EQ(w->type, GiftType::Gold) << seed;
        w->CloseWindow();
        Frames(10);
    }
}

// Taking an offer: free speed 30 s, video speed 120 s; free coins 5 fly-ins and one GoldChange of
// the amount, video coins 15. The video pays 0.1 s after it ends; without a video the tip shows
// and the window stays open.
TEST_F(GiftTipTest, TakingAnOfferGrantsItsVersion) {
    struct Case {
        GiftType type;
        bool video;
        float seconds;
        int flyCoins;
    };
    for (const Case& c : {Case{GiftType::Speed, false, 30, 0}, Case{GiftType::Speed, true, 120, 0},
                          Case{GiftType::Gold, false, 0, 5}, Case{GiftType::Gold, true, 0, 15}}) {
        SCOPED_TRACE(std::string(c.video ? "video " : "free ") +
                     (c.type == GiftType::Gold ? "coins" : "speed"));
        SingletonRegistry::DestroyAll();
        engine.scene().DestroyAll();
        Start("instant");
        // The first seed that draws this case.
        GiftWindow* w = nullptr;
        for (uint32_t seed = 1; seed < 64; ++seed) {
            w = OpenGift(seed);
            if (w->type == c.type && Shown(w->btnADGet) == c.video) break;
            w->CloseWindow();
            Frames(10);
        }
        ASSERT_TRUE(w->hasOpen);
        const int offered = w->gold;
        const int before = CurrencyMgr::Instance().Gold();
        Tap(std::string(kGift) + (c.video ? "btnADSkip" : "btnGet"));
        if (c.video) {
            EXPECT_TRUE(w->hasOpen) << "the reward comes after the video";
            Frames(12);
        }
        EXPECT_FALSE(w->hasOpen);
        if (c.type == GiftType::Speed) {
            ASSERT_EQ(speed->size(), 1u);
            EXPECT_EQ((*speed)[0], nlohmann::json::array({c.seconds}));
            EXPECT_EQ(CurrencyMgr::Instance().Gold(), before);
        } else {
            ASSERT_EQ(fly->size(), 1u);
            EXPECT_EQ((*fly)[0], nlohmann::json::array({c.flyCoins}));
            ASSERT_EQ(gold->size(), 1u);
            EXPECT_EQ((*gold)[0][0], offered);
            EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + offered);
        }
    }
}

// A coin gift taken with the balance already at the int limit (a save written by hand) leaves it
// there, with one error line, instead of wrapping to a negative balance.
TEST_F(GiftTipTest, ACoinGiftAtTheBalanceLimitKeepsTheLimit) {
    Start("never");
    GiftWindow* w = nullptr;
    for (uint32_t seed = 1; seed < 64; ++seed) {
        w = OpenGift(seed);
        if (w->type == GiftType::Gold && Shown(w->btnGet)) break;
        w->CloseWindow();
        Frames(10);
    }
    ASSERT_TRUE(w->hasOpen);
    CurrencyMgr::Instance().SetGold(std::numeric_limits<int>::max() - 5);
    const int errors = log.Count(fw::LogLevel::Error);
    Tap(std::string(kGift) + "btnGet");
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), std::numeric_limits<int>::max());
    EXPECT_EQ(log.Count(fw::LogLevel::Error), errors + 1);
}

TEST_F(GiftTipTest, AVideoOfferWithoutAVideoShowsTheTipAndStaysOpen) {
    Start("never");
    GiftWindow* w = nullptr;
    for (uint32_t seed = 1; seed < 64; ++seed) {
        w = OpenGift(seed);
        if (Shown(w->btnADGet)) break;
        w->CloseWindow();
        Frames(10);
    }
    ASSERT_TRUE(Shown(w->btnADGet));
    Tap(std::string(kGift) + "btnADSkip");
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(VellMsgTipWindow::Instance()->txtTitle->text(), "Please wait, AD not ready");
    Frames(60);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_TRUE(speed->empty() && fly->empty() && gold->empty());
}

// The confirmation: each kind shows its title, text, icon and one confirm button; restarting closes
// it before Restart; skipping needs a video, whose reward closes it before Skip.
TEST_F(GiftTipTest, TheTipWindowConfirmsARestartAndASkipForAVideo) {
    Start("instant");
    TipWindow* t = TipWindow::Instance();
    ASSERT_NE(t, nullptr);
    t->OpenWin(TipType::Restart);
    Frames(20);
    EXPECT_EQ(t->txtTitle->text(), "RESTART");
    EXPECT_EQ(t->txtDesc->text(), "Restart the current level");
    EXPECT_TRUE(Shown(t->btnRestart));
    EXPECT_FALSE(Shown(t->btnSkip));
    EXPECT_EQ(t->imgTip->sprite()->name, "restart");
    bool openAtRestart = true;
    Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Bind(this, 999, [&](const BoxedArgs&) {
                          openAtRestart = t->hasOpen;
                      }));
    Tap(std::string(kTip) + "btnRestart");
    ASSERT_EQ(restart->size(), 1u);
    EXPECT_FALSE(openAtRestart);

    Frames(10);
    t->OpenWin(TipType::Skip);
    Frames(20);
    EXPECT_EQ(t->txtTitle->text(), "SKIP");
    EXPECT_EQ(t->txtDesc->text(), "Skip the current level");
    EXPECT_FALSE(Shown(t->btnRestart));
    EXPECT_TRUE(Shown(t->btnSkip));
    EXPECT_EQ(t->imgTip->sprite()->name, "forward-solid");
    Tap(std::string(kTip) + "btnADSkip");
    EXPECT_TRUE(skip->empty());
    Frames(12);
    EXPECT_EQ(skip->size(), 1u);
    EXPECT_FALSE(t->hasOpen);

    // Cancel: nothing sent.
    Frames(10);
    t->OpenWin(TipType::Restart);
    Frames(20);
    Tap(std::string(kTip) + "btnClose");
    Frames(10);
    EXPECT_FALSE(t->hasOpen);
    EXPECT_EQ(restart->size(), 1u);
    // Any other kind leaves the previous contents.
    t->OpenWin(static_cast<TipType>(7));
    EXPECT_EQ(t->txtTitle->text(), "RESTART");
}

TEST_F(GiftTipTest, ASkipWithoutAVideoShowsTheTipAndKeepsTheConfirmation) {
    Start("never");
    TipWindow* t = TipWindow::Instance();
    t->OpenWin(TipType::Skip);
    Frames(20);
    Tap(std::string(kTip) + "btnADSkip");
    EXPECT_TRUE(TipShown());
    Frames(60);
    EXPECT_TRUE(t->hasOpen);
    EXPECT_TRUE(skip->empty());
}

}  // namespace
