#include "game/boot/GameBoot.h"

#include <filesystem>

#include <optional>

#include "engine/anim/AnimComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdManager.h"
#include "game/ads/SDKBundle.h"
#include "game/boot/Launch.h"
#include "game/boot/ObjectComponents.h"
#include "game/boot/PlayerComponents.h"
#include "game/boot/WindowClasses.h"
#include "game/bot/AutoplayBot.h"
#include "game/bot/SolutionHint.h"
#include "game/frame/CoDelegator.h"
#include "game/frame/CrashCallBack.h"
#include "game/frame/LocalSave.h"
#include "game/frame/Singleton.h"
#include "game/levels/SceneMgr.h"
#include "game/side/SoundMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/main/HintButton.h"

namespace {

// The scene file: its root's children become the scene's root objects.
constexpr const char* kMainScene = "Scene/Main";
// The analytics events of a run, appended beside the save file.
constexpr const char* kEventsFile = "events.jsonl";

/// "events.jsonl" in the folder of the save file; empty for a store that lives in memory.
std::string EventsFile(fw::Engine& engine) {
    auto* prefs = dynamic_cast<fw::SqlitePrefs*>(engine.prefs());
    if (!prefs || !prefs->isPersistent()) return "";
    return (std::filesystem::path(prefs->path()).parent_path() / kEventsFile).string();
}

}  // namespace

void GameBoot::RegisterComponents() {
    fw::RegisterAnimComponents();
    fw::RegisterCameraComponents();
    fw::RegisterParticleComponents();
    fw::RegisterPhysicsComponents();
    fw::RegisterRenderComponents();
    WindowMgr::RegisterComponents();  // the UI module's types and the UI root
    RegisterWindowClasses();
    fw::ComponentRegistry::Register<CrashCallBack>("CrashCallBack");
    fw::ComponentRegistry::Register<Launch>("Launch");
    fw::ComponentRegistry::Register<CoDelegator>("CoDelegator");
    fw::ComponentRegistry::Register<SoundMgr>("SoundMgr");
    fw::ComponentRegistry::Register<VellGames::AdManager>("AdManager");
    RegisterPlayerComponents();
    RegisterObjectComponents();
    fw::ComponentRegistry::Register<HintButton>("HintButton");
    // The HUD's hint shows the next target of the level's solution, which the bot's module reads.
    HintButton::showHint = &SolutionHint::ShowForCurrentLevel;
}

void GameBoot::Start(fw::Engine& engine, const Options& options) {
    RegisterComponents();
    // The ad and event bundle comes up first, as its start-up component would on a phone: the
    // game's first level already reports an event.
    SDKBundle::settings.adsMode = options.ads;
    SDKBundle::settings.eventsFile = EventsFile(engine);
    SDKBundle::Start();
    auto scene = engine.resources().LoadPrefab(kMainScene);
    if (!scene) {
        // LoadPrefab has named the file and the reason; without the scene nothing starts.
        fw::Log::Error(std::string("GameBoot: the main scene ") + kMainScene + " could not be loaded");
        return;
    }
    auto children = scene->root.find("children");
    if (children == scene->root.end() || !children->is_array() || children->empty()) {
        fw::Log::Error(std::string("GameBoot: the main scene ") + kMainScene + " has no objects");
        return;
    }
    for (const auto& node : *children)
        engine.resources().InstantiateNode(node, engine.scene(), nullptr, scene->path);
    if (options.autoplay) StartAutoplay(engine, options);
}

void GameBoot::StartAutoplay(fw::Engine& engine, const Options& options) {
    // Made after the scene, so it acts after the start-up component in every frame.
    fw::SceneObject* go = engine.scene().CreateObject("Autoplay");
    AutoplayBot::Settings settings;
    settings.levels = options.levels;
    settings.report = options.report;
    go->AddComponent<AutoplayBot>()->Configure(std::move(settings));
}

std::optional<int> GameBoot::AutoplayExitCode() {
    AutoplayBot* bot = AutoplayBot::Instance();
    return bot ? bot->exitCode() : std::nullopt;
}

double GameBoot::AutoplaySeconds(int levels) {
    // Beyond its levels' time limits a run gets this long for start-up and the level changes.
    constexpr double kSpareSeconds = 30;
    const int count = levels > 0 ? levels : SceneMgr::kLastScene;
    return count * (AutoplayBot::kLevelLimit + 1) + kSpareSeconds;
}

std::optional<int> GameBoot::FinishAutoplay() {
    AutoplayBot* bot = AutoplayBot::Instance();
    if (!bot) return std::nullopt;
    if (!bot->exitCode()) bot->Stop("the run ended before the level did");
    return bot->exitCode().value_or(AutoplayBot::kExitFailed);
}

void GameBoot::Stop(fw::Engine& engine) {
    LocalSave::SaveAll();
    // Objects first: their destroy hooks may still reach the managers.
    engine.scene().DestroyAll();
    SingletonRegistry::DestroyAll();
}

bool GameBoot::ScreenPointOfUI(const std::string& path, fw::Vector2& out) {
    fw::Engine* engine = fw::Engine::TryCurrent();
    if (!engine) return false;
    std::optional<fw::Vector2> p = engine->Service<fw::UISystem>().ScreenCenterOf(path);
    if (!p) return false;
    out = *p;
    return true;
}
