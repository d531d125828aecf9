#include "game/player/CameraMgr.h"

void CameraMgr::Init() {}
void CameraMgr::Update() {}
