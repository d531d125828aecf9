// The first-run guide in the shipped game, in process: level 1 carries the five marks; the HUD
// hides skip and restart and shows its hand while the guide runs; a restart in the middle keeps
// the stage and the marks; a new start begins at stage 0 again.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "game/boot/GameBoot.h"
#include "game/frame/LocalSave.h"
#include "game/frame/Send.h"
#include "game/levels/GuildMgr.h"
#include "game/levels/Scene2DView.h"
#include "game/levels/SceneMgr.h"
#include "game/objects/DoorView.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/ui/main/MainWindow.h"
#include "tests/game/frame/GameFixture.h"

namespace {

class GuideLevelTest : public GameFixture {
  protected:
    void Start() {
        GameBoot::Start(engine, {});
        Frames(2);
    }
    /// Which of the level's marks are shown.
    std::vector<bool> Marks() {
        std::vector<bool> out;
        for (const auto& m : SceneMgr::Instance().curSceneView->guildList)
            out.push_back(m.Get()->activeSelf());
        return out;
    }
    static std::vector<bool> Only(int i) {
        std::vector<bool> v(5, false);
        if (i >= 0) v[static_cast<size_t>(i)] = true;
        return v;
    }
    /// Skip, restart and the hand of the HUD, as shown (true) or hidden.
    std::vector<bool> Hud() {
        MainWindow* w = MainWindow::Instance();
        return {w->btnNext->gameObject()->activeSelf(), w->btnRestart->gameObject()->activeSelf(),
                w->guildTran->gameObject()->activeSelf()};
    }
};

}  // namespace

TEST_F(GuideLevelTest, ARestartInTheMiddleKeepsTheStageAndTheMarks) {
    Start();
    ASSERT_EQ(SceneMgr::Instance().curSceneView->guildList.size(), 5u);
    EXPECT_EQ(Marks(), Only(0));
    EXPECT_EQ(Hud(), (std::vector<bool>{false, false, true}));
    // Two stages done, as the door passage's hooks would do them.
    Send::SendMsg(SendType::NextGuildStage);
    Send::SendMsg(SendType::NextGuildStage);
    Frames(60);  // the springs: 0.7 s each way
    EXPECT_EQ(GuildMgr::Instance().guildStage, 2);
    EXPECT_EQ(Marks(), Only(2));
    Send::SendMsg(SendType::Restart);
    Frames(60);
    EXPECT_EQ(GuildMgr::Instance().guildStage, 2);
    EXPECT_EQ(Marks(), Only(2));
    EXPECT_FALSE(GuildMgr::Instance().finishGuild);
    // A new start of the game: stage 0 again, nothing was saved.
    EXPECT_FALSE(LocalSave::HasKey("Guild"));
    GuildMgr::Instance().InitGuild();
    EXPECT_EQ(GuildMgr::Instance().guildStage, 0);
}

TEST_F(GuideLevelTest, TheHudHidesSkipAndRestartUntilTheGuideIsFinished) {
    Start();
    EXPECT_EQ(Hud(), (std::vector<bool>{false, false, true}));
    for (int i = 0; i < 4; ++i) Send::SendMsg(SendType::NextGuildStage);
    Send::SendMsg(SendType::FinishGuild);
    Frames(60);
    EXPECT_EQ(Marks(), Only(-1));
    EXPECT_EQ(LocalSave::GetInt("Guild"), 1);
    // The next level: skip and restart are shown from then on.
    Send::SendMsg(SendType::Skip);
    Frames(2);
    EXPECT_EQ(Hud()[0], true);
    EXPECT_EQ(Hud()[1], true);
    WindowMgr::Instance().CloseWindow<MainWindow>();
    Frames(2);
    WindowMgr::Instance().OpenWindow<MainWindow>();
    EXPECT_EQ(Hud(), (std::vector<bool>{true, true, false}));
}

// The jump stage shuts doors only in the level that carries the guide marks: in level 6, which
// has none, an unfinished guide at stage 3 lets the character through its wall door.
TEST_F(GuideLevelTest, TheJumpStageShutsDoorsOnlyInALevelWithGuideMarks) {
    for (int file : {1, 6}) {
        SCOPED_TRACE(file);
        LocalSave::SetInt("SCENE_ID", file);
        Start();
        SceneView* level = SceneMgr::Instance().curSceneView.get();
        ASSERT_FALSE(level->scene2DViews.empty());
        ASSERT_FALSE(level->scene2DViews[0]->doorViews.empty());
        GuildMgr::Instance().guildStage = 3;
        PlayerView& player = *PlayerMgr::Instance().player;
        ASSERT_TRUE(player.canMoveDoor);
        player.MoveToDoor(level->scene2DViews[0]->doorViews[0].get());
        EXPECT_EQ(player.canMoveDoor, file == 1) << "the door is ignored only in the guide level";
        EXPECT_EQ(player.handleEnable, file == 1);
        GameBoot::Stop(engine);
        engine.scene().DestroyAll();
        SingletonRegistry::DestroyAll();
    }
}
