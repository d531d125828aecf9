// The key, crate, crate clone and exit door views over the level kit's real objects, touched by
// the real character through physics contacts.
#include <set>

#include "game/frame/LocalSave.h"
#include "game/objects/CrateCloneView.h"
#include "game/objects/EndDoorView.h"
#include "game/objects/ItemType.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

class ItemViewsTest : public ItemLevelFixture {
  protected:
    /// Records each PickUpItem as (kind, view pointer).
    void RecordPickUps() {
        Send::RegisterMsg(SendType::PickUpItem,
                          BroadcastCallBack::Bind(this, 1, [this](const BoxedArgs& objs) {
                              pickUps.emplace_back(Unbox<ItemType>(objs, 0), objs[1]);
                          }));
    }
    std::vector<std::pair<ItemType, BoxedArg>> pickUps;
};

TEST_F(ItemViewsTest, TheCharactersTouchReportsTheKeyAndTheLevelCrateOthersDoNot) {
    StartDefault();
    RecordPickUps();
    Place(kKeyAt);
    Frames(2);
    ASSERT_EQ(pickUps.size(), 1u);
    EXPECT_EQ(pickUps[0].first, ItemType::Key);
    EXPECT_EQ(*pickUps[0].second.TryGet<KeyView*>(), Level().keyView.get());

    // Anything that is not the character is ignored, whatever view it touches.
    fw::SceneObject* ball = engine.scene().CreateObject("Ball");
    Level().keyView->OnEnterGOEvent(ball);
    Level().crateViews[0]->OnEnterGOEvent(ball);
    EXPECT_EQ(pickUps.size(), 1u);

    Frames(70);  // the key is taken
    pickUps.clear();
    Place({kCrateAt.x - 0.7f, 0, kCrateAt.z});
    Frames(2);
    ASSERT_EQ(pickUps.size(), 1u);
    EXPECT_EQ(pickUps[0].first, ItemType::Crate);
    EXPECT_EQ(*pickUps[0].second.TryGet<CrateView*>(), Level().crateViews[0].get());
}

TEST_F(ItemViewsTest, TheCarriedCrateStaysSilentAndAResetPutsALevelCrateBack) {
    StartDefault();
    RecordPickUps();
    CrateView& carried = *P().originalCrate;
    carried.PickUp(P().Tran.get(), P().crateTran.get());
    EXPECT_FALSE(carried.canPick);
    EXPECT_FALSE(carried.collider.Get()->enabled());
    carried.OnEnterGOEvent(P().go.Get());
    EXPECT_TRUE(pickUps.empty());

    CrateView& crate = *Level().crateViews[0];
    EXPECT_TRUE(crate.canPick);
    EXPECT_FALSE(crate.collider.Get()->isTrigger());
    fw::Transform* t = crate.Tran.get();
    t->SetParent(P().Tran.get(), true);
    t->SetPosition({9, 3, 9});
    t->SetLocalEulerAngles({0, 30, 0});
    crate.canPick = false;
    crate.collider.Get()->SetEnabled(false);
    crate.Hind();
    crate.Reset();
    EXPECT_TRUE(crate.go.Get()->activeSelf());
    EXPECT_EQ(t->parent(), Level().itemRootTran());
    EXPECT_NEAR(fw::Vector3::Distance(t->position(), kCrateAt), 0, 1e-4f);
    EXPECT_NEAR(t->localEulerAngles().y, 0, 1e-3f);
    EXPECT_TRUE(crate.canPick);
    EXPECT_TRUE(crate.collider.Get()->enabled());

    // Leaving the level: back in place, hidden, and no longer listening.
    crate.ClearData();
    EXPECT_FALSE(crate.go.Get()->activeSelf());
    EXPECT_EQ(crate.trigger.Get()->EnterGO.Count(&crate), 0);
}

TEST_F(ItemViewsTest, ACarriedKeyAndALaidCrateLandOneAheadAndOneSixtySevenLower) {
    StartDefault();
    TakeKey();
    ASSERT_TRUE(P().keyTran.activeSelf());
    // Facing along world +x: one step ahead is +1 in x.
    T().SetEulerAngles({0, 90, 0});
    const fw::Vector3 held = P().keyTran->position();
    P().originalKey->LayDowm(P().Tran->forward());
    EXPECT_EQ(P().keyTran->parent(), ObjectPool::Instance().PoolTrans());
    const fw::Vector3 lay = P().keyTran->position();
    EXPECT_NEAR(lay.x, held.x + 1, 1e-4f);
    EXPECT_NEAR(lay.y, held.y - 1.67f, 1e-4f);
    EXPECT_NEAR(lay.z, held.z, 1e-4f);

    // And back under the character, where it was held.
    P().originalKey->PickUp();
    EXPECT_EQ(P().keyTran->parent(), P().Tran.get());
    EXPECT_NEAR(fw::Vector3::Distance(P().keyTran->position(), held), 0, 1e-4f);

    fw::SceneObject* o = ObjectPool::Instance().Get("Item", "Crate", false);
    ASSERT_NE(o, nullptr);
    auto clone = std::make_shared<CrateCloneView>(o);
    clone->LayDowm(P().crateTran.get(), P().Tran->forward());
    const fw::Vector3 h = P().crateTran->position();
    EXPECT_NEAR(o->transform()->position().x, h.x + 1, 1e-4f);
    EXPECT_NEAR(o->transform()->position().y, h.y - 1.67f, 1e-4f);
    EXPECT_NEAR(o->transform()->position().z, h.z, 1e-4f);

    // Returned to the pool once, however often it is cleared: the next hand-out is this object,
    // and the one after that a new one.
    clone->ClearData();
    clone->ClearData();
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(ObjectPool::Instance().Get("Item", "Crate", false), o);
    EXPECT_NE(ObjectPool::Instance().Get("Item", "Crate", false), o);
}

TEST_F(ItemViewsTest, TheExitDoorOpensOncePerSetDataHoweverLongTheCharacterStays) {
    StartDefault();
    Watch(SendType::OpenDoor);
    // Without the key the character may stand in the doorway as long as it likes.
    Place({kDoorAt.x, 0, kDoorAt.z - 0.3f});
    Frames(120);
    EXPECT_EQ(Seen(SendType::OpenDoor), 0);
    EXPECT_FALSE(Level().EndDoor->isOpen);
    // The door shows that it waits for the key until it opens.
    fw::SceneObject* sign = Level().EndDoor->sign.Get();
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->activeSelf());

    Place({0, 0, 0});
    TakeKey();
    Place({kDoorAt.x, 0, kDoorAt.z - 0.3f});
    Frames(5);  // a contact's first stay comes one physics step after its start
    EXPECT_EQ(Seen(SendType::OpenDoor), 1);
    EXPECT_TRUE(Level().EndDoor->isOpen);
    EXPECT_EQ(Level().EndDoor->animator.Get()->GetCurrentStateName(0), "DoorOpen");
    EXPECT_FALSE(sign->activeSelf());

    // The character could open it on every step; a restart does not close it, SetData does.
    Restart();
    TakeKey();
    Place({kDoorAt.x, 0, kDoorAt.z - 0.3f});
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        ASSERT_TRUE(P().CanOpenEndDoor());
    }
    EXPECT_EQ(Seen(SendType::OpenDoor), 1);

    Level().EndDoor->SetData();
    EXPECT_TRUE(sign->activeSelf());
    Restart();
    TakeKey();
    Place({kDoorAt.x, 0, kDoorAt.z - 0.3f});
    Frames(5);
    EXPECT_EQ(Seen(SendType::OpenDoor), 2);
}

TEST_F(ItemViewsTest, ClosingTheDoorOpensTheEndWindowOneSecondLaterWithSeventyToAHundredCoins) {
    StartDefault();
    EndDoorView& door = *Level().EndDoor;
    door.CloseDoor();
    EXPECT_EQ(door.animator.Get()->GetCurrentStateName(0), "DoorClose");
    Frames(59);
    EXPECT_FALSE(log.Contains(fw::LogLevel::Info, "level complete window opens"));
    Frames(1);
    EXPECT_TRUE(log.Contains(fw::LogLevel::Info, "level complete window opens"));
    const auto reward = [this] {
        for (const auto& line : log.Lines())
            if (const auto at = line.text.find("opens with "); at != std::string::npos)
                return std::stoi(line.text.substr(at + 11));
        return -1;
    };
    EXPECT_GE(reward(), 70);
    EXPECT_LE(reward(), 100);

    // Many closings: every reward is whole, within 70..100, and both ends come up.
    log.Clear();
    for (int i = 0; i < 600; ++i) door.CloseDoor();
    Frames(61);
    std::set<int> rewards;
    for (const auto& line : log.Lines()) {
        const auto at = line.text.find("opens with ");
        if (at != std::string::npos) rewards.insert(std::stoi(line.text.substr(at + 11)));
    }
    EXPECT_EQ(*rewards.begin(), 70);
    EXPECT_EQ(*rewards.rbegin(), 100);
}

TEST_F(ItemViewsTest, ALevelLeftDuringTheDelayOpensNoEndWindow) {
    StartDefault();
    Level().EndDoor->CloseDoor();
    Frames(30);
    SceneMgr::Instance().curSceneView->ClearData();
    SceneMgr::Instance().curSceneView.reset();
    Frames(60);
    EXPECT_FALSE(log.Contains(fw::LogLevel::Info, "level complete window opens"));
}

// A level object reused from the pool is wrapped by new views; the views of its first use are
// gone with their subscriptions, so a touch reports once, to the live view: the key, and a coin
// left uncollected the first time, which pays once.
TEST_F(ItemViewsTest, APooledLevelPlayedAgainReportsEachKeyAndCoinTouchOnce) {
    LocalSave::SetInt("SCENE_ID", 4);
    ObjectPool::Instance().Init();
    SceneMgr::Instance().Init();
    PlayerMgr::Instance().Init();
    camera = BuildCamera();
    CameraMgr::Instance().Init();
    fw::Handle<fw::SceneObject> first(Level().go);
    Send::SendMsg(SendType::Skip);  // to file 5; file 4 goes back to the pool
    // As after the last authored file: level 25 was file 25, the next is file 4 at level 26.
    LocalSave::SetInt("SCENE_ID", 25);
    LocalSave::SetInt("CURSCENE_ID", 25);
    Send::SendMsg(SendType::Skip);
    ASSERT_EQ(Level().id, "04");
    ASSERT_EQ(SceneMgr::Instance().CurScene(), 26);
    ASSERT_TRUE(Level().go == first);
    Settle();

    RecordPickUps();
    Place(Level().keyView->Tran->position());
    Frames(2);
    ASSERT_EQ(pickUps.size(), 1u);
    EXPECT_EQ(*pickUps[0].second.TryGet<KeyView*>(), Level().keyView.get());
    Frames(70);
    EXPECT_TRUE(P().hasItem);
    EXPECT_TRUE(P().keyTran.activeSelf());
    EXPECT_FALSE(Level().keyView->go.Get()->activeSelf());

    ASSERT_FALSE(Level().coinList.empty());
    Watch(SendType::PickUpGold);
    Watch(SendType::GoldChange);
    Place(Level().coinList[0]->Tran->position());
    Frames(5);
    EXPECT_EQ(Seen(SendType::PickUpGold), 1);
    EXPECT_EQ(Seen(SendType::GoldChange), 1);
}

}  // namespace
