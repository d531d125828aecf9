#include "game/player/PlayerMgr.h"

void PlayerMgr::InitMsg() {}
void PlayerMgr::CreatePlayer() {}
void PlayerMgr::OnUpdate() {}
