// The character's five guide hooks against the guide's stages, and the guide's message chain.

#include <string>
#include <vector>

#include "game/frame/LocalSave.h"
#include "game/levels/GuildMgr.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class PlayerGuideTest : public PlayerFixture {
  protected:
    void SetUp() override {
        StartGame();
        GuildMgr::Instance().Init();
        for (SendType t : {SendType::NextGuildStage, SendType::FinishGuild, SendType::NextStage})
            Send::RegisterMsg(
                t, BroadcastCallBack::Bind(this, static_cast<uintptr_t>(t), [this, t](const BoxedArgs&) {
                    sent.push_back(ToString(t) + "@" + std::to_string(GuildMgr::Instance().guildStage));
                }));
    }
    /// Calls hook `h` (0 door in, 1 door out, 2 key, 3 jump, 4 exit door).
    void Hook(int h) {
        PlayerView& p = P();
        switch (h) {
            case 0:
                return p.Guild_MoveToDoor();
            case 1:
                return p.Guild_OutToDoor();
            case 2:
                return p.Guild_GetKey();
            case 3:
                return p.Guild_Jump();
            default:
                return p.Guild_Finish();
        }
    }

    std::vector<std::string> sent;  // "Kind@stage when heard"
};

}  // namespace

// Each hook acts only at its own stage and only while the guide runs; every other pairing is
// silent.
TEST_F(PlayerGuideTest, EachHookActsOnlyAtItsOwnStage) {
    for (int stage = 0; stage < 5; ++stage)
        for (int hook = 0; hook < 5; ++hook)
            for (bool finished : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "stage " << stage << " hook " << hook << " finished " << finished);
                GuildMgr& g = GuildMgr::Instance();
                g.guildStage = stage;
                g.finishGuild = finished;
                sent.clear();
                Hook(hook);
                std::vector<std::string> want;
                if (!finished && hook == stage) {
                    // The guide hears NextGuildStage first (it registered first), raises the stage
                    // and sends NextStage inside that dispatch, before later listeners hear it.
                    want = stage < 4 ? std::vector<std::string>{"NextStage@" + std::to_string(stage + 1),
                                                                "NextGuildStage@" + std::to_string(stage + 1)}
                                     : std::vector<std::string>{"FinishGuild@4"};
                }
                EXPECT_EQ(sent, want);
                EXPECT_EQ(g.guildStage, want.empty() || stage == 4 ? stage : stage + 1);
            }
}

// The stage lives in memory only: a new start (InitGuild) begins at 0 whatever was reached, and
// only "Guild" = 1 counts as finished.
TEST_F(PlayerGuideTest, OnlyTheFinishIsSaved) {
    GuildMgr& g = GuildMgr::Instance();
    g.finishGuild = false;
    g.guildStage = 0;
    for (int h = 0; h < 4; ++h) Hook(h);
    EXPECT_EQ(g.guildStage, 4);
    EXPECT_FALSE(LocalSave::HasKey("Guild"));
    g.InitGuild();
    EXPECT_EQ(g.guildStage, 0);
    EXPECT_FALSE(g.finishGuild);
    for (int h = 0; h < 5; ++h) Hook(h);
    EXPECT_TRUE(g.finishGuild);
    EXPECT_EQ(LocalSave::GetInt("Guild"), 1);
    for (int saved : {0, 2, 1}) {
        LocalSave::SetInt("Guild", saved);
        g.InitGuild();
        EXPECT_EQ(g.finishGuild, saved == 1) << saved;
        EXPECT_EQ(g.guildStage, 0);
    }
}
