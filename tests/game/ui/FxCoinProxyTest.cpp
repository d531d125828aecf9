#include "tests/game/ui/HudTestFixture.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/ui/main/FxCoinProxy.h"
#include "game/util/UIRootTwoD.h"

using namespace hudtest;

namespace {

class FxCoinProxyTest : public HudTest {
  protected:
    /// The fly-in coins under the system canvas (active or back in the pool).
    std::vector<fw::SceneObject*> Coins() {
        std::vector<fw::SceneObject*> out;
        fw::Transform* canvas = UIRootTwoD::Instance()->systemCanvas->transform();
        for (int i = 0; i < canvas->childCount(); ++i)
            if (canvas->GetChild(i)->gameObject()->name() == "FxFly(Clone)")
                out.push_back(canvas->GetChild(i)->gameObject());
        return out;
    }
    int ActiveCoins() {
        int n = 0;
        for (auto* c : Coins()) n += c->activeSelf();
        return n;
    }
};

}  // namespace

TEST_F(FxCoinProxyTest,
       ABurstOfFiveLeavesTheCentreToPointsAroundItAndLandsOnTheCounterAfterOneAndAHalfSeconds) {
    MainWindow* w = Open();
    const fw::Vector3 start = w->transform()->position();
    const fw::Vector3 end = w->goldTran->position();
    Send::SendMsg(SendType::ShowFlyEffect, {5});
    ASSERT_EQ(Coins().size(), 5u);
    EXPECT_EQ(ActiveCoins(), 5);
    for (auto* c : Coins()) {
        auto* fx = c->GetComponent<FxCoinProxy>();
        ASSERT_NE(fx, nullptr);
        EXPECT_FALSE(fx->canCollect);
        EXPECT_NEAR(fw::Vector3::Distance(fx->flyPos, start), 0.75f, 1e-4f);
        EXPECT_NEAR(fx->flyPos.z, start.z, 1e-4f);  // the burst turns in the screen's plane
        EXPECT_EQ(fx->imgCoin->sprite() ? fx->imgCoin->sprite()->name : "", "coin_08");
    }
    Frames(30);  // the burst is over: each coin waits at its point, then flies
    for (auto* c : Coins())
        EXPECT_NEAR(fw::Vector3::Distance(c->transform()->position(), start), 0.75f, 1e-3f);
    Frames(59);
    EXPECT_EQ(ActiveCoins(), 5);
    Frames(1);  // 1.5 s
    EXPECT_EQ(ActiveCoins(), 0);
    for (auto* c : Coins()) EXPECT_LT(fw::Vector3::Distance(c->transform()->position(), end), 1e-3f);

    Send::SendMsg(SendType::ShowFlyEffect, {5});  // the pool hands the same five out again
    EXPECT_EQ(Coins().size(), 5u);
    EXPECT_EQ(ActiveCoins(), 5);
    Frames(90);
    for (int count : {0, -3}) {
        Send::SendMsg(SendType::ShowFlyEffect, {count});
        EXPECT_EQ(ActiveCoins(), 0) << count;
    }
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}

TEST_F(FxCoinProxyTest, APickedUpCoinFliesToTheCounterInOneSecondAndTheCounterPulses) {
    MainWindow* w = Open();
    Send::SendMsg(SendType::PickUpGold, {fw::Vector3(1, 0, 2)});
    ASSERT_EQ(Coins().size(), 1u);
    Frames(59);
    EXPECT_EQ(ActiveCoins(), 1);
    Frames(1);
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_LT(fw::Vector3::Distance(Coins()[0]->transform()->position(), w->goldTran->position()), 1e-3f);
    fw::Transform* text = w->txtGold->transform();
    EXPECT_EQ(text->localScale().x, 1);
    Frames(12);  // the timer fires 1 s after the pick-up, then 0.2 s up
    EXPECT_NEAR(text->localScale().x, 2, 1e-4f);
    Frames(12);  // and 0.2 s back
    EXPECT_NEAR(text->localScale().x, 1, 1e-4f);
}

TEST_F(FxCoinProxyTest, CollectDoesNothingUntilTheBurstHasEnded) {
    Open();
    Send::SendMsg(SendType::ShowFlyEffect, {1});
    auto* fx = Coins()[0]->GetComponent<FxCoinProxy>();
    fx->Collect();  // still bursting: the burst goes on to its point
    Frames(30);
    EXPECT_NEAR(fw::Vector3::Distance(fx->transform()->position(), fx->flyPos), 0, 1e-3f);
    Frames(60);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
}

TEST_F(FxCoinProxyTest, APickedUpCoinStartsWhereTheCharacterIsOnScreen) {
    fw::SceneObject* camObject = engine().scene().CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform()->SetPosition({-7, 14, -7});
    camObject->transform()->LookAt({0, 0, 0});
    auto* cam = camObject->AddComponent<fw::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(10);
    MainWindow* w = Open();
    const fw::Vector3 centre = w->transform()->position();

    // Without a character the coin starts at the window's centre.
    Send::SendMsg(SendType::PickUpGold, {fw::Vector3(1, 0, 2)});
    ASSERT_EQ(Coins().size(), 1u);
    EXPECT_LT(fw::Vector3::Distance(Coins()[0]->transform()->position(), centre), 1e-4f);
    Frames(90);

    // With one, at the character's place on the screen: where it stands, then after it moved.
    PlayerMgr::Instance().CreatePlayer();
    fw::Transform* character = PlayerMgr::Instance().player->Tran.get();
    ASSERT_NE(character, nullptr);
    std::vector<fw::Vector3> starts;
    for (const fw::Vector3& at : {fw::Vector3(-2, 0, 3), fw::Vector3(3, 0, -2)}) {
        character->SetPosition(at);
        Send::SendMsg(SendType::PickUpGold, {at});
        fw::SceneObject* coin = nullptr;
        for (auto* c : Coins())
            if (c->activeSelf()) coin = c;
        ASSERT_NE(coin, nullptr);
        // The coins' canvas has screen pixels for world coordinates.
        const fw::Vector3 onScreen = cam->WorldToScreenPoint(at);
        EXPECT_LT(fw::Vector3::Distance(coin->transform()->position(), {onScreen.x, onScreen.y, 0}), 1e-3f);
        starts.push_back(coin->transform()->position());
        Frames(90);
    }
    EXPECT_GT(fw::Vector3::Distance(starts[0], centre), 1e-3f);
    EXPECT_GT(fw::Vector3::Distance(starts[0], starts[1]), 1e-3f);
}
