#include "game/levels/SceneMgr.h"

void SceneMgr::Init() {}
void SceneMgr::Update() {}
