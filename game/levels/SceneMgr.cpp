#include "game/levels/SceneMgr.h"

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/ads/SDKBundle.h"
#include "game/frame/LocalSave.h"
#include "game/frame/MsgTable.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/SaturatingAdd.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/util/ToolMgr.h"

namespace {

// The run trace's final state names the level being played ("level": "Scene_07(Clone)", or null).
// The name is captured by value, so the line can still be written after the managers are gone.
void ReportLevel(const fw::SceneObject* level) {
    nlohmann::json name = level ? nlohmann::json(level->name()) : nlohmann::json(nullptr);
    fw::Trace::AddStateProvider("level", [name] { return name; });
}

}  // namespace

SceneMgr::~SceneMgr() = default;

int SceneMgr::Scene() const {
    return LocalSave::GetInt(SaveKey::SCENE_ID, SaveDefault::SCENE_ID);
}

void SceneMgr::SetScene(int value) {
    LocalSave::SetInt(SaveKey::SCENE_ID, value);
    Send::SendMsg(SendType::SceneChange);
}

int SceneMgr::CurScene() const {
    // A level number below 1 is a damaged save, read like any bad value: as the default (Init
    // says so once).
    const int value = LocalSave::GetInt(SaveKey::CURSCENE_ID, SaveDefault::CURSCENE_ID);
    return value < 1 ? SaveDefault::CURSCENE_ID : value;
}

void SceneMgr::SetCurScene(int value) {
    LocalSave::SetInt(SaveKey::CURSCENE_ID, value);
}

void SceneMgr::Init() {
    if (const int stored = LocalSave::GetInt(SaveKey::CURSCENE_ID, SaveDefault::CURSCENE_ID); stored < 1)
        fw::Log::ErrorF("SceneMgr: the saved CURSCENE_ID {} is below 1; counting on from 1", stored);
    InitMsg();
    CreateScene();
}

namespace {

// The bus subscriptions, in registration order (InitMsg adds them, ClearMsg removes them).
const MsgTable<SceneMgr> kMessages = {
    {SendType::Restart, Listen<&SceneMgr::OnRestart>},
    {SendType::Skip, Listen<&SceneMgr::OnSkip>},
    {SendType::CloseDoor, Listen<&SceneMgr::OnCloseDoor>},
    {SendType::UseItemChange, Listen<&SceneMgr::OnUseItemChange>},
    {SendType::GetKey, Listen<&SceneMgr::OnGetKey>},
    {SendType::NextStage, Listen<&SceneMgr::OnNextStage>},
    {SendType::FinishGuild, Listen<&SceneMgr::OnFinishGuild>},
};

}  // namespace

void SceneMgr::InitMsg() {
    RegisterAll(kMessages, this);
}

void SceneMgr::ClearMsg() {
    UnregisterAll(kMessages, this);
}

void SceneMgr::Clear() {
    ClearMsg();
}

fw::SceneObject* SceneMgr::TakeLevel(int file) {
    ObjectPool& pool = ObjectPool::Instance();
    return pool.Get("Scene", "Scene_" + ToolMgr::DisposeInt(file), pool.PoolTrans(), false);
}

void SceneMgr::CreateScene() {
    const int file = Scene();
    builtScene_ = 0;
    fw::SceneObject* level = TakeLevel(file);
    // A saved number outside the authored range (a hand-edited save, a process killed in the
    // middle of a skip) has already been reported by the loader. Build the level the wrap
    // would have chosen above the range, the first one below it; the save keeps the stored
    // value until the next NextScene rewrites it.
    if (!level && (file > kLastScene || file < 1)) {
        const int fallback = file > kLastScene ? kWrapScene : 1;
        fw::Log::ErrorF("SceneMgr: the saved SCENE_ID {} names no level; building Scene_{} instead", file,
                        ToolMgr::DisposeInt(fallback));
        level = TakeLevel(fallback);
        if (level) builtScene_ = fallback;
    } else if (level) {
        builtScene_ = file;
    }
    ReportLevel(level);
    if (!level) {
        fw::Log::ErrorF("SceneMgr: level file {} cannot be built; playing on without a level", file);
        curSceneView.reset();
        return;
    }
    curSceneView = std::make_unique<SceneView>(level);
    curSceneView->InitItem();
    SDKEvent();
}

void SceneMgr::NextScene() {
    // Both counters move in one step of the save, whoever asked for the skip.
    LocalSave::Transaction tx;
    SetScene(SaturatingAdd(Scene(), 1, "SCENE_ID"));
    SetCurScene(SaturatingAdd(CurScene(), 1, "CURSCENE_ID"));
    if (Scene() >= kLastScene + 1) SetScene(kWrapScene);
    if (curSceneView) curSceneView->ClearData();
    curSceneView.reset();
    CreateScene();
    ShowRate();
}

void SceneMgr::ShowRate() {
    if (CurScene() == kRateLevel) Send::SendMsg(SendType::ShowRate);
}

void SceneMgr::SDKEvent() {
    SDKBundle::TrackCustomEvent("SceneLevel", {CurScene()});
}

void SceneMgr::Update() {
    if (curSceneView) curSceneView->Player2dMove();
}

void SceneMgr::OnRestart() {
    if (curSceneView) curSceneView->Reset();
}

// Skip advances even while no level exists: it is how play gets past a level file that could
// not be built, and the counters it moves live in the save, not in the level.
void SceneMgr::OnSkip() {
    NextScene();
}

void SceneMgr::OnCloseDoor() {
    if (curSceneView && curSceneView->EndDoor) curSceneView->EndDoor->CloseDoor();
}

void SceneMgr::OnUseItemChange() {
    if (curSceneView) curSceneView->ChangeSkin();
}

void SceneMgr::OnGetKey() {
    if (curSceneView && curSceneView->keyView) curSceneView->keyView->ClearData();
}

void SceneMgr::OnNextStage() {
    if (curSceneView) curSceneView->NextGuild();
}

void SceneMgr::OnFinishGuild() {
    if (curSceneView) curSceneView->FinishGuild();
}
