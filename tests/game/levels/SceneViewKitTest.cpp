// A level of the kit's real objects with every kind the assembly knows: the views made for each
// tag, the skin change reaching every flat figure, and a restart and teardown over all of them.
#include <string>
#include <vector>

#include "game/boot/PlayerComponents.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/player/Player2DView.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

class SceneViewKitTest : public ItemLevelFixture {
  protected:
    void SetUp() override {
        RegisterPlayerComponents();  // the flat figures' maker
        StartWith({Piece("Crate", "Crate1", {4, 0, 0}),
                   Piece("Key", "Key", kKeyAt),
                   Plane("WallA", {0, 0, 6}),
                   Piece("Elevator", "Lift", {-6, 0, 4}),
                   Piece("Coin", "Coin", {-4, 0, -4}),
                   {{"name", "Deco"}, {"children", {Piece("Crate", "Nested", {6, 0, 6})}}},
                   Piece("Gift", "Gift", {4, 0, -4}),
                   Piece("Animal", "Dog", {-8, 0, -8}),
                   Plane("WallB", {8, 0, 0}),
                   Piece("Crate", "Crate2", {6, 0, 2}),
                   Piece("DoorEnd", "DoorEnd", kDoorAt, 180)});
    }
    /// A wall plane facing the start with one door and its flat figure.
    static nlohmann::json Plane(const std::string& name, const fw::Vector3& at) {
        return {{"name", name},
                {"tag", "Scene2D"},
                {"position", {at.x, at.y, at.z}},
                {"rotation", {0, 90, 0}},
                {"children",
                 {{{"prefab", "Prefab/Kit/PlaneWall"}, {"name", "Plane2D"}, {"scale", {1, 1, 6}}},
                  Piece("WallDoor", "Door1", {0, 0, 1}, 90),
                  {{"prefab", "Prefab/Kit/Player2D"}, {"name", "Player2D"}, {"position", {0.3, 0.55, 0}}}}}};
    }
    /// The skin models a flat figure shows.
    static std::vector<std::string> Worn(Player2DView* figure) {
        std::vector<std::string> out;
        fw::Transform* t = figure ? figure->Tran.get() : nullptr;
        for (int i = 0; t && i < t->childCount(); ++i) {
            fw::SceneObject* o = t->GetChild(i)->gameObject();
            if (o->CompareTag("Skin") && o->activeSelf()) out.push_back(o->name());
        }
        return out;
    }
    static std::string NameOf(const fw::Handle<fw::SceneObject>& h) { return h.Get() ? h.Get()->name() : ""; }
};

}  // namespace

// Every tag of the table gets its view, lists keep child order, a crate nested inside another
// child is not wrapped, and untagged children are scenery.
TEST_F(SceneViewKitTest, EveryTagGetsItsViewInChildOrder) {
    SceneView& v = Level();
    EXPECT_EQ(v.id, "90");
    ASSERT_NE(v.keyView, nullptr);
    EXPECT_EQ(NameOf(v.keyView->go), "Key");
    ASSERT_NE(v.EndDoor, nullptr);
    EXPECT_EQ(NameOf(v.EndDoor->go), "DoorEnd");
    ASSERT_EQ(v.crateViews.size(), 2u);
    EXPECT_EQ(NameOf(v.crateViews[0]->go), "Crate1");
    EXPECT_EQ(NameOf(v.crateViews[1]->go), "Crate2");
    ASSERT_EQ(v.scene2DViews.size(), 2u);
    EXPECT_NE(v.scene2DViews[0]->player2DView, nullptr);
    EXPECT_NE(v.scene2DViews[1]->player2DView, nullptr);
    ASSERT_EQ(v.elevatorViews.size(), 1u);
    EXPECT_NE(v.elevatorViews[0]->player2DView, nullptr);
    EXPECT_EQ(v.coinList.size(), 1u);
    ASSERT_NE(v.gift, nullptr);
    EXPECT_EQ(NameOf(v.gift->go), "Gift");
    EXPECT_EQ(v.animalList.size(), 1u);
    std::vector<std::string> tags;
    for (const auto& item : v.items()) tags.push_back(item.tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"Crate", "Key", "Scene2D", "Elevator", "Coin", "Gift", "Animal",
                                              "Scene2D", "Crate", "DoorEnd"}));
}

// A skin change reaches the figure of both wall planes and the elevator's rider.
TEST_F(SceneViewKitTest, ASkinChangeDressesEveryFlatFigure) {
    SceneMgr::Instance().InitMsg();
    SceneView& v = Level();
    std::vector<Player2DView*> figures;
    for (const auto& plane : v.scene2DViews)
        figures.push_back(dynamic_cast<Player2DView*>(plane->player2DView.get()));
    figures.push_back(dynamic_cast<Player2DView*>(v.elevatorViews[0]->player2DView.get()));
    for (Player2DView* f : figures) EXPECT_EQ(Worn(f), std::vector<std::string>{"char_01"});

    LocalSave::SetInt(SaveKey::UseItemID, 3);
    Send::SendMsg(SendType::UseItemChange, {3});
    for (size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Worn(figures[i]), std::vector<std::string>{"Skin_03"});
    }
}

// A restart brings the taken key and crate back; the teardown hides every item, returns the
// level object to the pool and stops every view listening.
TEST_F(SceneViewKitTest, RestartAndTeardownCoverEveryKind) {
    SceneView& v = Level();
    fw::SceneObject* key = v.keyView->go.Get();
    fw::SceneObject* crate = v.crateViews[0]->go.Get();
    key->SetActive(false);
    v.crateViews[0]->Hind();
    crate->transform()->SetPosition({1, 0, 1});
    v.Reset();
    EXPECT_TRUE(key->activeSelf());
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_EQ(crate->transform()->position(), fw::Vector3(4, 0, 0));

    fw::SceneObject* gift = v.gift->go.Get();
    fw::SceneObject* coin = v.coinList[0]->go.Get();
    fw::SceneObject* lvl = v.go.Get();
    v.ClearData();
    EXPECT_FALSE(key->activeSelf());
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_FALSE(gift->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(lvl->activeSelf());
    EXPECT_EQ(v.keyView, nullptr);
    EXPECT_EQ(v.gift, nullptr);
    EXPECT_TRUE(v.crateViews.empty() && v.scene2DViews.empty() && v.elevatorViews.empty() &&
                v.coinList.empty());
}
