// Coins, the gift, animals, water and turning decorations over the level kit's real objects,
// touched by the real character through physics contacts.
#include <cmath>
#include <limits>

#include "engine/physics/Rigidbody.h"
#include "game/objects/AnimalView.h"
#include "game/objects/CoinView.h"
#include "game/objects/GiftView.h"
#include "game/objects/RotateProxy.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

class PickupHazardTest : public ItemLevelFixture {
  protected:
    /// The usual small level plus `extra` pieces.
    void StartWithExtra(std::vector<nlohmann::json> extra) {
        nlohmann::json items = {Piece("Key", "Key", kKeyAt), Piece("DoorEnd", "DoorEnd", kDoorAt, 180)};
        for (auto& e : extra) items.push_back(std::move(e));
        StartWith(items);
    }
    /// Records each message of `type` with the frame it came in and its arguments.
    void Record(SendType type) {
        Send::RegisterMsg(type, BroadcastCallBack::Bind(this, 100 + static_cast<std::uintptr_t>(type),
                                                        [this, type](const BoxedArgs& a) {
                                                            order.push_back(type);
                                                            args[type].push_back(a);
                                                        }));
    }
    /// The coin changes announced so far (GoldChange's first argument).
    std::vector<int> GoldChanges() {
        std::vector<int> out;
        for (const auto& a : args[SendType::GoldChange]) out.push_back(Unbox<int>(a, 0));
        return out;
    }
    int Idle(const std::string& pooled) {
        return static_cast<int>(ObjectPool::Instance().poolDic[pooled].size());
    }

    std::vector<SendType> order;
    std::map<SendType, std::vector<BoxedArgs>> args;
};

// A coin pays 10 to 19 once, at its first touch: the collect effect plays where it stood and goes
// back to the pool 2 s later, PickUpGold comes before the balance changes, the coin is hidden and
// deaf. A restart leaves it collected and the balance as it is; a coin not yet taken stays.
TEST_F(PickupHazardTest, ACoinPaysTenToNineteenOnceAndStaysCollectedAcrossARestart) {
    StartWithExtra({Piece("Coin", "Coin1", {-4, 0, 4}), Piece("Coin", "Coin2", {4, 0, -4})});
    ASSERT_EQ(Level().coinList.size(), 2u);
    CoinView& coin = *Level().coinList[0];
    Record(SendType::PickUpGold);
    Record(SendType::GoldChange);
    Place({-4, 0, 4});
    Frames(2);
    ASSERT_EQ(order, (std::vector<SendType>{SendType::PickUpGold, SendType::GoldChange}));
    const int paid = GoldChanges()[0];
    EXPECT_GE(paid, CoinView::kMinGold);
    EXPECT_LT(paid, CoinView::kMaxGold);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), paid);
    EXPECT_FALSE(coin.go->activeSelf());
    EXPECT_FALSE(coin.animator->enabled());
    EXPECT_EQ(Idle("fx_coinCollect(Clone)"), 0);
    // Touched again: nothing more.
    Place({0, 0, 0});
    Frames(5);
    Place({-4, 0, 4});
    Frames(5);
    EXPECT_EQ(GoldChanges().size(), 1u);
    Frames(110);  // 2 s after the touch the effect is back
    EXPECT_EQ(Idle("fx_coinCollect(Clone)"), 1);

    Restart();
    Frames(5);
    Place({-4, 0, 4});
    Frames(5);
    EXPECT_FALSE(coin.go->activeSelf());
    EXPECT_EQ(GoldChanges().size(), 1u);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), paid);
    EXPECT_TRUE(Level().coinList[1]->go->activeSelf());
}

// A balance already at the int limit (a save written by hand) stays there when a coin pays,
// with one error line, instead of wrapping to a negative balance.
TEST_F(PickupHazardTest, ACoinAtTheBalanceLimitKeepsTheLimit) {
    StartWithExtra({Piece("Coin", "Coin1", {-4, 0, 4})});
    CurrencyMgr::Instance().SetGold(std::numeric_limits<int>::max() - 5);
    const int errors = log.Count(fw::LogLevel::Error);
    Place({-4, 0, 4});
    Frames(2);
    EXPECT_FALSE(Level().coinList[0]->go->activeSelf()) << "the coin was collected";
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), std::numeric_limits<int>::max());
    EXPECT_EQ(log.Count(fw::LogLevel::Error), errors + 1);
}

// Every coin pays an integer in [10, 20): many coins under the seeded generator.
TEST_F(PickupHazardTest, CoinAmountsStayInTenToTwenty) {
    std::vector<nlohmann::json> coins;
    for (int i = 0; i < 12; ++i)
        coins.push_back(Piece("Coin", "Coin" + std::to_string(i), {-6.0f + i, 0, 6}));
    StartWithExtra(coins);
    Record(SendType::GoldChange);
    for (int i = 0; i < 12; ++i) {
        Place({-6.0f + i, 0, 6});
        Frames(3);
    }
    ASSERT_EQ(GoldChanges().size(), 12u);
    for (int g : GoldChanges()) {
        EXPECT_GE(g, 10);
        EXPECT_LT(g, 20);
    }
}

// Two coins and the gift share one spot: the one contact step that reaches them all has each coin
// clear itself and the gift be cleared by the character while the contacts are being called.
// Nobody is skipped, nobody is called twice, nothing is called after it has gone.
TEST_F(PickupHazardTest, PickupsThatRemoveThemselvesDuringAContactSkipNoneAndRepeatNone) {
    StartWithExtra({Piece("Coin", "CoinA", {-4, 0, 4}), Piece("Gift", "Gift", {-4, 0, 4}),
                    Piece("Coin", "CoinB", {-4, 0, 4})});
    Record(SendType::GoldChange);
    Record(SendType::PickUpGift);
    Place({-4, 0, 4});
    Frames(3);
    EXPECT_EQ(GoldChanges().size(), 2u);
    EXPECT_EQ(args[SendType::PickUpGift].size(), 1u);
    ASSERT_TRUE(Level().gift);
    EXPECT_FALSE(Level().gift->go->activeSelf());
    for (const auto& c : Level().coinList) EXPECT_FALSE(c->go->activeSelf());
    // The level torn down with the cleared views in it.
    SceneMgr::Instance().curSceneView->ClearData();
    SceneMgr::Instance().curSceneView.reset();
    Frames(3);
}

// The gift reports every touch of the character (and only the character's); it stays until the
// character takes it with control, and a restart does not bring a taken gift back.
TEST_F(PickupHazardTest, TheGiftGoesOnceTakenAndARestartDoesNotBringItBack) {
    StartWithExtra({Piece("Gift", "Gift", {-4, 0, 4}), Piece("Crate", "Crate", {-4, 0, 2.5f})});
    Record(SendType::PickUpGift);
    Frames(5);
    EXPECT_TRUE(args[SendType::PickUpGift].empty()) << "the crate is no character";
    Place({-4, 0, 4});
    Frames(2);
    ASSERT_EQ(args[SendType::PickUpGift].size(), 1u);
    EXPECT_EQ(Unbox<GiftView*>(args[SendType::PickUpGift][0], 0), Level().gift.get());
    EXPECT_FALSE(Level().gift->go->activeSelf());
    Restart();
    Frames(2);
    EXPECT_FALSE(Level().gift->go->activeSelf());
}

// An animal turns to the character about the vertical axis only, plays "Attack" and reports
// AcrossAnimal with itself; a restart puts it back at its authored pose.
TEST_F(PickupHazardTest, AnAnimalFacesTheCharacterAttacksAndIsBackInPlaceAfterARestart) {
    StartWithExtra({Piece("Animal", "Animal1", {-4, 0, 4}, 90)});
    ASSERT_EQ(Level().animalList.size(), 1u);
    AnimalView& animal = *Level().animalList[0];
    Record(SendType::AcrossAnimal);
    Place({-4, 0.3f, 2.7f});        // in front along -z, a little raised: the look must not tilt
    Body().SetVelocity({0, 0, 2});  // walking into it
    Frames(20);
    ASSERT_EQ(args[SendType::AcrossAnimal].size(), 1u);
    EXPECT_EQ(Unbox<AnimalView*>(args[SendType::AcrossAnimal][0], 0), &animal);
    const fw::Vector3 e = animal.Tran->eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_NEAR(std::fabs(e.y - 180), 0, 2.0f) << e.y;  // facing -z, toward the character
    EXPECT_EQ(animal.animator->GetCurrentStateName(0), "Attack");
    EXPECT_FALSE(P().handleEnable);
    Restart();
    EXPECT_NEAR(animal.Tran->eulerAngles().y, 90, 1e-3f);
    EXPECT_LT(fw::Vector3::Distance(animal.Tran->position(), {-4, 0, 4}), 1e-4f);
}

// Water reacts to the start of a solid collision: an info line with the other object's tag, and
// DrownWater only for the character; the sinking character touching it again drowns it once.
TEST_F(PickupHazardTest, WaterDrownsTheCharacterOnceAndOnlyNamesOtherObjects) {
    // Raised above the test floor: its top at y = 0.1.
    StartWithExtra({Piece("Water", "Pool", {-5, 0.2f, 5})});
    Record(SendType::DrownWater);
    // A falling box tagged "Crate" lands in the pool.
    fw::SceneObject* box = AddBox("FallingBox", {-5, 1.5f, 6}, {0.5f, 0.5f, 0.5f});
    box->SetTag("Crate");
    box->AddComponent<fw::Rigidbody>();
    Frames(60);
    EXPECT_TRUE(log.Contains(fw::LogLevel::Info, "WaterProxy: Crate"));
    EXPECT_TRUE(args[SendType::DrownWater].empty());

    Place({-5, 0.8f, 4});  // it drops onto the water
    ASSERT_GT(FramesUntil([&] { return !args[SendType::DrownWater].empty(); }, 60), 0);
    EXPECT_TRUE(log.Contains(fw::LogLevel::Info, "WaterProxy: Player"));
    const float y0 = T().position().y;
    Send::SendMsg(SendType::DrownWater);  // a second report while it sinks
    Frames(130);
    EXPECT_NEAR(T().position().y, y0 - 1, 0.02f);
    int opened = 0;
    for (const auto& line : log.Lines())
        opened += line.text.find("level failed window opens") != std::string::npos;
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ObjectPool::Instance().poolDic["fx_WaterSplash(Clone)"].size(), 1u);
}

// A decoration's local Euler angles grow by its speed every second: (0, 90, 0) turns it a quarter
// turn per second about its local y axis, a tilted one included, and a turn about x goes on past
// 90 degrees.
TEST_F(PickupHazardTest, ARotateProxyTurnsByItsSpeedPerSecond) {
    struct Case {
        fw::Vector3 start, speed;
        int frames;
        fw::Vector3 expected;
    };
    StartDefault();
    for (const Case& c :
         {Case{{0, 0, 0}, {0, 90, 0}, 60, {0, 90, 0}}, Case{{30, 0, 0}, {0, 90, 0}, 60, {30, 90, 0}},
          Case{{0, 0, 0}, {90, 0, 0}, 120, {180, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "start " << c.start.x << " " << c.start.y << ", speed "
                                        << c.speed.x << " " << c.speed.y);
        fw::SceneObject* o = engine.scene().CreateObject("Deco", level->transform());
        o->transform()->SetLocalEulerAngles(c.start);
        o->AddComponent<RotateProxy>()->speed = c.speed;
        Frames(c.frames);
        EXPECT_LT(fw::Quaternion::Angle(o->transform()->localRotation(), fw::Quaternion::Euler(c.expected)),
                  0.5f);
        engine.scene().Destroy(o);
    }
}

}  // namespace
