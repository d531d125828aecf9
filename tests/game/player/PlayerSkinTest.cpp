// Skins: which model the character wears, the fallback for a skin without a model, and the
// content contract of the nine skins.
#include <set>

#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

// Checks that the saved skin id decides which of the character's models is shown and which
// Animator drives it, and that the models carry the states and parameters looked up by name. There
// is no SetUp: a test that needs a certain skin from the start writes the id to the save before it
// calls StartGame. Later changes write the save and send UseItemChange with the same id.
class PlayerSkinTest : public PlayerFixture {
  protected:
    // Returns the names in skinList order, so comparing with a one-name list also proves that no
    // other model is on.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const fw::TranRef& s : P().skinList)
            if (s.activeSelf()) names.push_back(s.gameObject()->name());
        return names;
    }
    /// True when the character's controller is the Animator of the skin named `name`.
    bool Wears(const std::string& name) {
        fw::Transform* skin = T().Find(name);
        return skin && P().playerAni.Get() == skin->gameObject()->GetComponent<fw::Animator>();
    }
};

}  // namespace

TEST_F(PlayerSkinTest, TheSkinInUseIsTheOnlyOneShown) {
    struct Case {
        int id;
        const char* model;
    } cases[] = {{1, "char_01"}, {5, "Skin_05"}, {9, "Skin_09"}, {2, "Skin_02"}};
    LocalSave::SetInt(SaveKey::UseItemID, cases[0].id);
    StartGame();
    for (const auto& c : cases) {
        LocalSave::SetInt(SaveKey::UseItemID, c.id);
        Send::SendMsg(SendType::UseItemChange, {c.id});
        EXPECT_EQ(Shown(), std::vector<std::string>{c.model}) << c.id;
        // Being shown is not enough: an Animator left on the previous model would take the Walk
        // and Land calls while the visible one stood still.
        EXPECT_TRUE(Wears(c.model)) << c.id;
    }
}

TEST_F(PlayerSkinTest, ASkinWithoutAModelWearsTheDefaultAndKeepsTheSave) {
    LocalSave::SetInt(SaveKey::UseItemID, 42);
    // Capture starts before StartGame, because the missing model is reported while the character
    // is being set up.
    fw::LogCapture log;
    StartGame();
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "Skin_042"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"char_01"});
    EXPECT_TRUE(Wears("char_01"));
    EXPECT_EQ(LocalSave::GetInt(SaveKey::UseItemID), 42) << "the save is not rewritten";
    // The character still works in the fallback skin.
    Settle();
    Drag({0, 1});
    Frames(2);
    EXPECT_TRUE(Ani().GetBool("Walk"));
}

TEST_F(PlayerSkinTest, ASkinChangeWhileCarryingKeepsTheCarryPose) {
    StartGame();
    P().keyTran.SetActive(true);
    P().hasItem = true;
    LocalSave::SetInt(SaveKey::UseItemID, 7);
    Send::SendMsg(SendType::UseItemChange, {7});
    EXPECT_TRUE(Wears("Skin_07"));
    // Layer weights belong to an Animator and each skin has its own, so the weight has to be set
    // again on the new one.
    EXPECT_EQ(Ani().GetLayerWeight(PlayerView::kCarryLayer), 1);

    // hasItem stays true here, so the expected 0 shows that this flag alone does not raise the
    // layer.
    P().keyTran.SetActive(false);
    LocalSave::SetInt(SaveKey::UseItemID, 3);
    Send::SendMsg(SendType::UseItemChange, {3});
    EXPECT_EQ(Ani().GetLayerWeight(PlayerView::kCarryLayer), 0);
}

TEST_F(PlayerSkinTest, EverySkinIsADistinctModelWithTheCharacterController) {
    StartGame();
    const std::vector<std::string> names = {"char_01", "Skin_02", "Skin_03", "Skin_04", "Skin_05",
                                            "Skin_06", "Skin_07", "Skin_08", "Skin_09"};
    // Stops here on a different count, since the loop indexes skinList by the position in names.
    ASSERT_EQ(P().skinList.size(), names.size());
    std::set<std::string> looks;
    for (size_t i = 0; i < names.size(); ++i) {
        fw::SceneObject* skin = P().skinList[i].gameObject();
        EXPECT_EQ(skin->name(), names[i]);
        EXPECT_EQ(skin->tag(), "Skin");
        auto* ani = skin->GetComponent<fw::Animator>();
        ASSERT_NE(ani, nullptr) << names[i];
        const fw::AnimatorController* ctrl = ani->runtimeController();
        ASSERT_NE(ctrl, nullptr) << names[i];
        for (const char* state :
             {"Idle", "Walk", "jump_1_start", "jump_2_air", "jump_1_stair", "death", "drown"})
            EXPECT_GE(ctrl->layers()[0].FindState(state), 0) << names[i] << " " << state;
        using PT = fw::AnimatorParameterType;
        for (auto [name, type] :
             {std::pair{"Walk", PT::Bool}, std::pair{"Land", PT::Trigger}, std::pair{"Speed", PT::Float}}) {
            int k = ctrl->FindParameter(name);
            ASSERT_GE(k, 0) << names[i] << " " << name;
            EXPECT_EQ(ctrl->parameters()[static_cast<size_t>(k)].type, type) << names[i] << " " << name;
        }
        EXPECT_GE(ani->layerCount(), 2) << names[i] << " has no carry layer";
        // A look is the set of shapes and colours it is built from.
        std::string look;
        // Eight of the nine models are hidden at this point, so the search has to include inactive
        // objects; size and placement are left out of the look.
        for (auto* mr : skin->GetComponentsInChildren<fw::MeshRenderer>(true))
            look += std::to_string(static_cast<int>(mr->shape)) +
                    fw::ToString(fw::Vector3{mr->color.r, mr->color.g, mr->color.b});
        EXPECT_FALSE(look.empty()) << names[i];
        looks.insert(look);
    }
    EXPECT_EQ(looks.size(), names.size()) << "two skins look the same";
}
