#pragma once
// The first-run guide ("Guild"): five stages the character ends through its guide hooks. The
// stage counter lives only in memory, so every start of the game begins at stage 0; whether the
// guide was ever finished is saved once and for all under "Guild".

#include "game/frame/Singleton.h"

class GuildMgr : public Singleton<GuildMgr> {
  public:
    bool finishGuild = false;  // the guide has been finished (saved as "Guild" = 1)
    int guildStage = 0;        // the current stage, 0 to 4

    /// InitMsg(), then InitGuild().
    void Init();
    /// Registers OnNextGuildStage for NextGuildStage, then OnFinishGuild for FinishGuild.
    void InitMsg();
    /// Removes the listeners InitMsg registered.
    void ClearMsg();
    /// Stage 0; finished when the saved "Guild" is 1 (any other value or none: not finished).
    void InitGuild();
    /// ClearMsg().
    void Clear();

    /// One stage more, then NextStage (no arguments) so the level shows the new stage's mark.
    void OnNextGuildStage();
    /// Marks the guide finished and saves "Guild" = 1.
    void OnFinishGuild();

    /// True while doors must not take the character in: the guide stands at its jump stage (3)
    /// in a level that carries guide marks, so the jump cannot be bypassed through a door. In a
    /// level without marks an unfinished guide blocks nothing.
    bool DoorBlocked() const;
};
