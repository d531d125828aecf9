#include <memory>
#include <string>
#include <vector>

#include "game/levels/GuildMgr.h"
#include "game/levels/SceneView.h"
#include "tests/game/levels/LevelFixture.h"

using fw::LogLevel;
using fw::SceneObject;

namespace {

class SceneViewTest : public LevelFixture {
  protected:
    /// A new view over the pooled level object of `file`, assembled.
    std::unique_ptr<SceneView> Assembled(int file) {
        SceneObject* level = ObjectPool::Instance().Get("Scene", "Scene_" + ToolMgr::DisposeInt(file), false);
        EXPECT_NE(level, nullptr);
        auto view = std::make_unique<SceneView>(level);
        view->InitItem();
        return view;
    }
    static std::vector<std::string> ItemNames(const SceneView& view) {
        std::vector<std::string> out;
        for (const auto& item : view.items()) out.push_back(item.tag + ":" + item.object.Get()->name());
        return out;
    }
};

}  // namespace

TEST_F(SceneViewTest, TagTableListsTheLevelObjectsInItsOrder) {
    std::vector<std::string> tags;
    for (const auto& row : SceneView::TagTable()) tags.push_back(row.tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"Key", "DoorEnd", "Crate", "Scene2D", "Elevator", "Coin",
                                              "Gift", "Animal"}));
}

// Only direct children of the item root count, each once, in child order; other tags are
// scenery; the id comes from the pooled name.
TEST_F(SceneViewTest, AssemblyWalksTheItemRootsDirectChildrenInOrder) {
    WriteLevel(7, R"({"name": "c1", "tag": "Crate"},
                     {"name": "k", "tag": "Key"},
                     {"name": "c2", "tag": "Crate", "children": [{"name": "inner", "tag": "Crate"}]},
                     {"name": "coin", "tag": "Coin"},
                     {"name": "deco"},
                     {"name": "dog", "tag": "Animal"},
                     {"name": "wall", "tag": "Scene2D", "active": false},
                     {"name": "exit", "tag": "DoorEnd"})");
    auto view = Assembled(7);
    EXPECT_EQ(view->id, "07");
    ASSERT_NE(view->itemRootTran(), nullptr);
    EXPECT_EQ(view->itemRootTran()->gameObject()->name(), "Item_07");
    EXPECT_EQ(ItemNames(*view), (std::vector<std::string>{"Crate:c1", "Key:k", "Crate:c2", "Coin:coin",
                                                          "Animal:dog", "Scene2D:wall", "DoorEnd:exit"}));
    EXPECT_EQ(view->keyObject()->name(), "k");
    EXPECT_EQ(view->endDoorObject()->name(), "exit");
    // The bare coin and animal lack their contact component and model; the empty wall plane has
    // no surface, no door and no figure. Nothing else is reported.
    int planeErrors = 0;
    for (const auto& line : log.Lines()) {
        if (line.level != LogLevel::Error) continue;
        if (line.text.find(" coin ") != std::string::npos || line.text.find(" dog ") != std::string::npos)
            continue;
        ++planeErrors;
    }
    EXPECT_EQ(planeErrors, 3);
    ASSERT_EQ(view->scene2DViews.size(), 1u);
    EXPECT_EQ(view->scene2DViews[0]->player2DView, nullptr);

    view->InitItem();  // assembled once
    EXPECT_EQ(view->items().size(), 7u);
}

TEST_F(SceneViewTest, EndDoorPositionIsJustInsideTheDoorway) {
    // The door looks along -z (turned 180 degrees), so its inside lies toward +z.
    WriteLevel(2, R"({"name": "k", "tag": "Key"},
                     {"name": "exit", "tag": "DoorEnd", "position": [3, 0.5, 5], "rotation": [0, 180, 0]})");
    auto view = Assembled(2);
    fw::Vector3 p = view->GetEndDoorPos();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 5.7f, 1e-4f);
}

// A level without a part the game relies on is reported once, at assembly, naming the level and
// the part; restart, teardown and the exit position then work on what there is.
TEST_F(SceneViewTest, MissingPartsAreReportedOnceAndSkipped) {
    struct Case {
        int file;
        std::string items;  // "-" for no item root at all
        std::vector<std::string> errors;
    } cases[] = {
        {3, "-", {"Scene_03(Clone): no item root \"Item_03\""}},
        {4,
         R"({"name": "exit", "tag": "DoorEnd"})",
         {"Scene_04(Clone): Item_04 has no child tagged \"Key\""}},
        {5, R"({"name": "k", "tag": "Key"})", {"Scene_05(Clone): Item_05 has no child tagged \"DoorEnd\""}},
        {6,
         R"({"name": "deco"})",
         {"Scene_06(Clone): Item_06 has no child tagged \"Key\"",
          "Scene_06(Clone): Item_06 has no child tagged \"DoorEnd\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.items == "-")
            dir.Write("Prefab/Scene/Scene_03.json",
                      R"({"name": "Scene_03", "children": [{"name": "Item_3"}]})");
        else
            WriteLevel(c.file, c.items);
        log.Clear();
        auto view = Assembled(c.file);
        ASSERT_EQ(log.Count(LogLevel::Error), static_cast<int>(c.errors.size()));
        for (const auto& e : c.errors) EXPECT_TRUE(log.Contains(LogLevel::Error, e)) << e;

        log.Clear();
        view->Reset();
        view->ChangeSkin();
        view->Player2dMove();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        if (!view->endDoorObject()) {
            fw::Vector3 p = view->GetEndDoorPos();
            EXPECT_EQ(p, view->Tran()->position());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "no exit door"));
        }
        SceneObject* level = view->go.Get();
        view->ClearData();
        EXPECT_FALSE(level->activeSelf());
    }
}

// Teardown returns the level object to the pool once; the next use of that file reuses the same
// object and a new view assembles it afresh.
TEST_F(SceneViewTest, ClearDataRecyclesOnceAndTheObjectIsReassembledLater) {
    WriteLevel(
        8,
        R"({"name": "k", "tag": "Key"}, {"name": "exit", "tag": "DoorEnd"}, {"name": "c", "tag": "Coin"})");
    auto first = Assembled(8);
    SceneObject* level = first->go.Get();
    first->ClearData();
    first->ClearData();
    EXPECT_TRUE(first->cleared());
    EXPECT_FALSE(level->activeSelf());
    EXPECT_EQ(ObjectPool::Instance().poolDic["Scene_08(Clone)"].size(), 1u);
    EXPECT_TRUE(first->items().empty());

    auto second = Assembled(8);
    EXPECT_EQ(second->go.Get(), level);
    EXPECT_TRUE(level->activeSelf());
    EXPECT_EQ(second->items().size(), 3u);
    EXPECT_TRUE(ObjectPool::Instance().poolDic["Scene_08(Clone)"].empty());
}

TEST_F(SceneViewTest, GuideMarksShowTheCurrentStageWhileTheGuideRuns) {
    WriteLevel(
        1, R"({"name": "k", "tag": "Key"}, {"name": "exit", "tag": "DoorEnd"})",
        R"({"name": "m0", "active": false}, {"name": "m1"}, {"name": "m2", "children": [{"name": "arrow"}]})");
    struct Case {
        bool finished;
        int stage;
        std::vector<bool> shown;
    } cases[] = {
        {false, 0, {true, false, false}},
        {false, 2, {false, false, true}},
        {true, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finished << " " << c.stage);
        GuildMgr::Instance().finishGuild = c.finished;
        GuildMgr::Instance().guildStage = c.stage;
        auto view = Assembled(1);
        ASSERT_NE(view->guildTran(), nullptr);
        std::vector<bool> shown;
        for (const auto& m : view->guildList) shown.push_back(m.Get()->activeSelf());
        EXPECT_EQ(shown, c.shown);
        view->ClearData();
    }
    // Three marks where the guide has five stages: one error line at assembly; a stage past the
    // marks shows nothing and reports nothing more.
    GuildMgr::Instance().finishGuild = false;
    GuildMgr::Instance().guildStage = 4;
    log.Clear();
    auto view = Assembled(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has 3 marks"));
    view->NextGuild();
    GuildMgr::Instance().guildStage = 7;
    view->NextGuild();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    for (const auto& m : view->guildList) EXPECT_FALSE(m.Get()->activeSelf());
}

TEST_F(SceneViewTest, LevelWithoutGuideRootHasNoMarks) {
    WritePlainLevel(2);
    auto view = Assembled(2);
    EXPECT_EQ(view->guildTran(), nullptr);
    EXPECT_TRUE(view->guildList.empty());
    view->NextGuild();
    view->FinishGuild();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
