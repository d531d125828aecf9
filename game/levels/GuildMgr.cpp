/*
 * Tracks the guide by bus messages: one advances the in-memory stage, the other sets and saves the
 * finished flag. DoorBlocked combines both with the current level's marks.
 */
#include "game/levels/GuildMgr.h"

#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/levels/SceneMgr.h"

void GuildMgr::Init() {
    InitMsg();
    InitGuild();
}

void GuildMgr::InitMsg() {
    Send::RegisterMsg(SendType::NextGuildStage, BroadcastCallBack(this, &GuildMgr::OnNextGuildStage));
    Send::RegisterMsg(SendType::FinishGuild, BroadcastCallBack(this, &GuildMgr::OnFinishGuild));
}

void GuildMgr::ClearMsg() {
    // A newly built callback works here because the bus removes by equality, not identity.
    Send::UnregisterMsg(SendType::NextGuildStage, BroadcastCallBack(this, &GuildMgr::OnNextGuildStage));
    Send::UnregisterMsg(SendType::FinishGuild, BroadcastCallBack(this, &GuildMgr::OnFinishGuild));
}

void GuildMgr::InitGuild() {
    guildStage = 0;
    finishGuild = LocalSave::GetInt(SaveKey::Guild, 0) == 1;
}

// Only the listeners go; the stage and the finished flag keep their values until InitGuild.
void GuildMgr::Clear() {
    ClearMsg();
}

void GuildMgr::OnNextGuildStage() {
    // Counted before the send: listeners run inside SendMsg and must find the new stage.
    guildStage += 1;
    Send::SendMsg(SendType::NextStage);
}

void GuildMgr::OnFinishGuild() {
    finishGuild = true;
    LocalSave::SetInt(SaveKey::Guild, 1);
}

bool GuildMgr::DoorBlocked() const {
    if (finishGuild || guildStage != 3) return false;
    // Asking Instance() directly would create a SceneMgr just to answer a query.
    if (!SceneMgr::HasInstance()) return false;
    const SceneView* level = SceneMgr::Instance().curSceneView.get();
    return level && level->HasGuideMarks();
}
