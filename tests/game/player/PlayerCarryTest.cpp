// The character carrying the key and crates: the one-second pick-up, one item at a time, putting
// items down and taking them up again, the floor buttons' crate and the gift.
#include "engine/particles/ParticleSystem.h"
#include "game/objects/ButtonView.h"
#include "game/objects/GiftView.h"
#include "game/objects/ItemType.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

using PlayerCarryTest = ItemLevelFixture;

const fw::Vector3 kBesideCrate{ItemLevelFixture::kCrateAt.x - 0.7f, 0, ItemLevelFixture::kCrateAt.z};

TEST_F(PlayerCarryTest, APickUpCompletesExactlyOneSecondAfterTheTouchWithoutControlMeanwhile) {
    StartDefault();
    int frames = 0;
    Send::RegisterMsg(SendType::PickUpItem,
                      BroadcastCallBack::Bind(this, 7, [&](const BoxedArgs&) { frames = 0; }));
    Place(kKeyAt);
    const int touch = FramesUntil([&] { return P().isPickUping; }, 10);
    ASSERT_GT(touch, 0);
    const fw::Vector3 at = T().position();
    // Sixty frames of 1/60 s after the touch, not one earlier; a drag meanwhile does nothing.
    for (frames = 0; frames < 59; ++frames) {
        Drag({1, 0});
        Frames(1);
        ASSERT_FALSE(P().hasItem) << "frame " << frames + 1;
        ASSERT_FALSE(P().handleEnable);
    }
    EXPECT_FALSE(P().isMove);
    EXPECT_LT(fw::Vector3::Distance(T().position(), at), 0.05f);
    EXPECT_TRUE(P().canvasTran.activeSelf());
    EXPECT_GT(P().imgFill.Get()->fillAmount(), 0.9f);
    Frames(1);
    EXPECT_TRUE(P().hasItem);
    EXPECT_TRUE(P().handleEnable);
    EXPECT_FALSE(P().isPickUping);
    EXPECT_FALSE(P().canvasTran.activeSelf());
    EXPECT_TRUE(P().keyTran.activeSelf());
    EXPECT_FALSE(Level().keyView->go.Get()->activeSelf());
    EXPECT_FLOAT_EQ(Ani().GetLayerWeight(PlayerView::kCarryLayer), 1);
    EXPECT_TRUE(P().keyView.Get() == Level().keyView.get());
}

TEST_F(PlayerCarryTest, TakingAnItemBurstsSparklesWhereItLayThatGoBackToThePool) {
    StartDefault();
    struct Take {
        const char* what;
        fw::Vector3 stand, item;
    } takes[] = {{"the key", kKeyAt, kKeyAt}, {"a crate", kBesideCrate, kCrateAt}};
    for (const Take& take : takes) {
        SCOPED_TRACE(take.what);
        Restart();
        Frames(2);
        ASSERT_TRUE(Sparkles().empty());
        Place(take.stand);
        ASSERT_GT(FramesUntil([&] { return P().hasItem; }, 70), 0);
        const auto fx = Sparkles();
        ASSERT_EQ(fx.size(), 1u) << "one burst as the item is taken";
        const fw::Vector3 at = fx[0]->transform()->position();
        EXPECT_NEAR(at.x, take.item.x, 0.05f);
        EXPECT_NEAR(at.z, take.item.z, 0.05f);
        auto* ps = fx[0]->GetComponentInChildren<fw::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        Frames(2);
        EXPECT_GT(ps->particleCount(), 0) << "it shows";
        Frames(60);
        EXPECT_TRUE(Sparkles().empty()) << "back in the pool after its second";
    }
}

TEST_F(PlayerCarryTest, AKeyTouchWhileCarryingACrateIsIgnoredUntilTheCrateIsPutDown) {
    StartDefault();
    Watch(SendType::PickUpItemOver);
    Place(kBesideCrate);
    Frames(70);
    ASSERT_TRUE(P().hasItem);
    ASSERT_TRUE(P().crateTran.activeSelf());
    EXPECT_FALSE(Level().crateViews[0]->go.Get()->activeSelf());
    EXPECT_EQ(Seen(SendType::PickUpItemOver), 1);

    Place(kKeyAt);
    Frames(70);
    EXPECT_FALSE(P().isPickUping);
    EXPECT_FALSE(P().keyTran.activeSelf());
    EXPECT_TRUE(Level().keyView->go.Get()->activeSelf());

    // Put the crate down facing away from the key, step off the key and touch it again.
    T().SetEulerAngles({0, 180, 0});
    Send::SendMsg(SendType::LayDowmItem);
    Frames(20);
    ASSERT_FALSE(P().hasItem);
    Place({0, 0, 0});
    Frames(2);
    Place(kKeyAt);
    Frames(70);
    EXPECT_TRUE(P().hasItem);
    EXPECT_TRUE(P().keyTran.activeSelf());
    EXPECT_FALSE(P().crateTran.activeSelf());
}

TEST_F(PlayerCarryTest, ALaidCrateIsAPooledCloneThatGoesBackToThePoolWhenTakenAgain) {
    StartDefault();
    Place(kBesideCrate);
    Frames(70);
    T().SetEulerAngles({0, 270, 0});  // facing -x, open floor ahead
    Send::SendMsg(SendType::LayDowmItem);
    EXPECT_FALSE(P().handleEnable);
    Frames(12);  // 0.2 s: the clone is laid
    ASSERT_EQ(P().crateCloneList.size(), 1u);
    EXPECT_FALSE(P().crateTran.activeSelf());
    EXPECT_TRUE(P().hasItem);  // until the carry pose has faded
    fw::SceneObject* clone = P().crateCloneList[0]->go.Get();
    EXPECT_EQ(clone->name(), "Crate(Clone)");
    EXPECT_NEAR(clone->transform()->position().x, T().position().x - 1, 1e-3f);
    Frames(6);  // 0.3 s in all
    EXPECT_FALSE(P().hasItem);
    EXPECT_TRUE(P().handleEnable);
    EXPECT_FALSE(P().crateView);

    // Step back and touch the clone: it goes back to the pool and the carried crate shows.
    Place({T().position().x - 0.5f, 0, T().position().z});
    Frames(70);
    EXPECT_TRUE(P().hasItem);
    EXPECT_TRUE(P().crateTran.activeSelf());
    EXPECT_TRUE(P().crateCloneList.empty());
    EXPECT_FALSE(clone->activeSelf());

    // A later reset does not hand the same pooled object back twice.
    P().ResetPos();
    fw::SceneObject* a = ObjectPool::Instance().Get("Item", "Crate", false);
    fw::SceneObject* b = ObjectPool::Instance().Get("Item", "Crate", false);
    EXPECT_EQ(a, clone);
    EXPECT_NE(b, clone);
}

TEST_F(PlayerCarryTest, ARestartDuringAPickUpOrALayDownHandsNothingOver) {
    StartDefault();
    Place(kKeyAt);
    Frames(30);
    ASSERT_TRUE(P().isPickUping);
    Restart();
    Frames(60);
    EXPECT_FALSE(P().hasItem);
    EXPECT_TRUE(P().handleEnable);
    EXPECT_FALSE(P().keyTran.activeSelf());
    EXPECT_TRUE(Level().keyView->go.Get()->activeSelf());

    Place(kBesideCrate);
    Frames(70);
    Send::SendMsg(SendType::LayDowmItem);
    Frames(3);
    Restart();  // before the 0.2 s lay-down timer
    Frames(30);
    EXPECT_TRUE(P().crateCloneList.empty());
    EXPECT_FALSE(P().crateTran.activeSelf());
    EXPECT_TRUE(Level().crateViews[0]->go.Get()->activeSelf());

    // A crate lying in the level when the restart comes goes back to the pool.
    Place(kBesideCrate);
    Frames(70);
    T().SetEulerAngles({0, 270, 0});
    Send::SendMsg(SendType::LayDowmItem);
    Frames(20);
    ASSERT_EQ(P().crateCloneList.size(), 1u);
    fw::SceneObject* clone = P().crateCloneList[0]->go.Get();
    Restart();
    EXPECT_TRUE(P().crateCloneList.empty());
    EXPECT_FALSE(clone->activeSelf());
    EXPECT_NEAR(fw::Vector3::Distance(Level().crateViews[0]->Tran->position(), kCrateAt), 0, 1e-4f);
}

TEST_F(PlayerCarryTest, APickUpOfAnUnknownKindDoesNothing) {
    StartDefault();
    Send::SendMsg(SendType::PickUpItem, {static_cast<ItemType>(7), Level().keyView.get()});
    Frames(70);
    EXPECT_FALSE(P().isPickUping);
    EXPECT_FALSE(P().hasItem);
    EXPECT_TRUE(Level().keyView->go.Get()->activeSelf());
}

TEST_F(PlayerCarryTest, TheCharactersItemViewsReadNullOnceTheirLevelIsReleased) {
    StartDefault();
    Place(kBesideCrate);
    Frames(70);
    ASSERT_TRUE(P().crateView);
    // What SceneMgr.OnSkip does before the character's own reset hears the Skip.
    SceneMgr::Instance().curSceneView->ClearData();
    SceneMgr::Instance().curSceneView.reset();
    EXPECT_FALSE(P().crateView);
    EXPECT_EQ(P().crateView.Get(), nullptr);
}

/// The view of a kit piece of the item root that the level itself does not wrap (a button).
template <class V>
std::shared_ptr<V> Wrap(SceneView& level, const std::string& name) {
    fw::Transform* t = level.itemRootTran()->Find(name);
    return t ? std::make_shared<V>(t->gameObject()) : nullptr;
}

TEST_F(PlayerCarryTest, ACrateGoesOntoAButtonAndBackWithControlReturnedByTheCutScene) {
    StartWith({Piece("Key", "Key", kKeyAt), Piece("Crate", "Crate", kCrateAt),
               Piece("DoorEnd", "DoorEnd", kDoorAt, 180), Piece("ButtonR", "ButtonR", {-6, 0, -6})});
    auto button = Wrap<ButtonView>(Level(), "ButtonR");
    ASSERT_TRUE(button);
    button->SetData();
    Watch(SendType::HindLayDown);
    Watch(SendType::PickUpItemOver);

    // Empty-handed, stepping on an empty button does nothing.
    Send::SendMsg(SendType::TryOpenDoor, {static_cast<ButtonView*>(button.get())});
    Frames(70);
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(P().handleEnable);

    Place(kBesideCrate);
    Frames(70);
    Send::SendMsg(SendType::TryOpenDoor, {static_cast<ButtonView*>(button.get())});
    EXPECT_EQ(Seen(SendType::HindLayDown), 1);
    Frames(59);
    EXPECT_FALSE(button->isDown());
    Frames(1);
    EXPECT_TRUE(button->isDown());
    EXPECT_FALSE(P().hasItem);
    EXPECT_FALSE(P().crateTran.activeSelf());
    EXPECT_FALSE(P().handleEnable);
    Send::SendMsg(SendType::RecoverAction);
    EXPECT_TRUE(P().handleEnable);

    // Take it back off: after the progress the crate is carried, not tied to a level crate.
    Send::SendMsg(SendType::TryPickUpCrate, {static_cast<ButtonView*>(button.get())});
    Frames(60);
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(P().hasItem);
    EXPECT_TRUE(P().crateTran.activeSelf());
    EXPECT_FALSE(P().crateView);
    EXPECT_FALSE(P().handleEnable);
    EXPECT_EQ(Seen(SendType::PickUpItemOver), 2);
    Send::SendMsg(SendType::RecoverAction);

    // Carrying anything, a button that holds a crate gives nothing up.
    button->PressOn(nullptr);  // down again, as if another crate were on it
    Send::SendMsg(SendType::TryPickUpCrate, {static_cast<ButtonView*>(button.get())});
    Frames(70);
    EXPECT_TRUE(button->isDown());
}

TEST_F(PlayerCarryTest, TheGiftWaitsForControl) {
    StartWith({Piece("Key", "Key", kKeyAt), Piece("DoorEnd", "DoorEnd", kDoorAt, 180),
               Piece("Gift", "Gift", {-6, 0, -6})});
    ASSERT_TRUE(Level().gift);
    GiftView* gift = Level().gift.get();
    Place(kKeyAt);
    Frames(10);  // picking up
    Send::SendMsg(SendType::PickUpGift, {gift});
    EXPECT_TRUE(gift->go->activeSelf());
    Frames(60);
    Send::SendMsg(SendType::PickUpGift, {gift});
    EXPECT_FALSE(gift->go->activeSelf());
}

}  // namespace
