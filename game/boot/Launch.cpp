#include "game/boot/Launch.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/boot/GameStateMgr.h"
#include "game/frame/BattleMgr.h"
#include "game/frame/CoDelegator.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/RefDataMgr.h"
#include "game/levels/GuildMgr.h"
#include "game/levels/SceneMgr.h"
#include "game/player/CameraMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/side/GradeMgr.h"
#include "game/side/RateMgr.h"
#include "game/side/ScoreMgr.h"
#include "game/side/SettingsMgr.h"
#include "game/side/SignMgr.h"
#include "game/side/SoundMgr.h"
#include "game/side/TaskMgr.h"
#include "game/side/TimeMgr.h"
#include "game/ui/gift/GiftMgr.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/ShopMgr.h"
#include "game/util/Util.h"

namespace {

// One line per start-up step, so that the order can be read in the log and the run trace.
void Step(int number, const char* call) {
    fw::Log::Info(fmt::format("InitLogic {}: {}", number, call));
}

}  // namespace

void Launch::Awake() {
    fw::Log::Info(" Launch Awake Begin......");
    fw::Log::Info(" VellFrameWork Version:0.2.4");
    fw::ProcessSettings& settings = fw::Engine::Current().processSettings();
    settings.SetCulture("en-US");
    settings.sleepTimeout = fw::ProcessSettings::kNeverSleep;
    settings.vSyncCount = 1;
    Util::AddMissingComponent<CoDelegator>(gameObject());
    Util::AddMissingComponent<SoundMgr>(gameObject());
    gameObject()->DontDestroyOnLoad();

    stateProviders.push_back(fw::Trace::AddStateProvider("curState", [] {
        return GameStateMgr::HasInstance() ? nlohmann::json(ToString(GameStateMgr::Instance().curState))
                                           : nlohmann::json(nullptr);
    }));
    stateProviders.push_back(fw::Trace::AddStateProvider("gold", [] {
        return CurrencyMgr::HasInstance() ? nlohmann::json(CurrencyMgr::Instance().Gold())
                                          : nlohmann::json(nullptr);
    }));
}

void Launch::OnDestroy() {
    for (int id : stateProviders) fw::Trace::RemoveStateProvider(id);
    stateProviders.clear();
}

void Launch::Start() {
    InitClient();
}

void Launch::Update() {
    CameraMgr::Instance().Update();
    SceneMgr::Instance().Update();
    PlayerMgr::Instance().OnUpdate();
}

void Launch::InitClient() {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    RefDataMgr::Instance().InitBasic();
    InitLogic();
}

void Launch::InitLogic() {
    // Each step completes before the next: the pool exists before the level and the character
    // are taken from it, the shop table before the skin list, the guide's state before the level
    // is built, the level before the character, the character before the camera. The order of
    // the registering steps is also the order their listeners hear a shared message kind.
    Step(1, "ObjectPool.Init");
    ObjectPool::Instance().Init();
    Step(2, "BattleMgr.Init");
    BattleMgr::Instance().Init();
    Step(3, "GradeMgr.Init");
    GradeMgr::Instance().Init();
    Step(4, "GuildMgr.InitMsg, GuildMgr.InitGuild");
    GuildMgr::Instance().InitMsg();
    GuildMgr::Instance().InitGuild();
    Step(5, "CurrencyMgr.Init");
    CurrencyMgr::Instance().Init();
    Step(6, "ScoreMgr.Init");
    ScoreMgr::Instance().Init();
    Step(7, "ShopMgr.Init");
    ShopMgr::Instance().Init();
    Step(8, "SceneMgr.Init");
    SceneMgr::Instance().Init();
    Step(9, "PlayerMgr.InitMsg, PlayerMgr.CreatePlayer");
    PlayerMgr::Instance().InitMsg();
    PlayerMgr::Instance().CreatePlayer();
    Step(10, "CameraMgr.Init");
    CameraMgr::Instance().Init();
    Step(11, "RateMgr.Init");
    RateMgr::Instance().Init();
    Step(12, "TaskMgr.Init");
    TaskMgr::Instance().Init();
    Step(13, "GiftMgr");
    GiftMgr::Instance();
    Step(14, "TimeMgr.Init");
    TimeMgr::Instance().Init();
    Step(15, "SignMgr.Init");
    SignMgr::Instance().Init();
    Step(16, "SettingsMgr.Init");
    SettingsMgr::Instance().Init();
    Step(17, "GameStateMgr.SwitchState(Main)");
    GameStateMgr::Instance().SwitchState(GameState::Main);
}
