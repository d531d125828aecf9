/*
 * Starts and stops the game on a given engine. Start registers the component types and the trace
 * state providers, then creates the main scene's objects; if the scene is missing or empty it logs
 * an error and creates none. Registration comes first so that the types are known when the scene's
 * nodes are instantiated. Stop works in the other direction: it saves, destroys the scene objects
 * and then destroys the singletons.
 */
#include "game/frame/GameBoot.h"

#include "engine/anim/AnimComponents.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/frame/CoDelegator.h"
#include "game/frame/CrashCallBack.h"
#include "game/frame/GameStateMgr.h"
#include "game/frame/Launch.h"
#include "game/frame/LocalSave.h"
#include "game/frame/Singleton.h"
#include "game/player/PlayerComponents.h"
#include "game/side/SoundMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/shop/CurrencyMgr.h"

namespace {

// The scene file: its root's children become the scene's root objects.
constexpr const char* kMainScene = "Scene/Main";

nlohmann::json Vec(const fw::Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

// Each provider checks that its source exists before reading it, so a state sample taken before
// the managers are created, or after Stop has destroyed them, reports null for that entry.
void AddStateProviders() {
    fw::Trace::AddStateProvider("camera", [] {
        // The main camera is looked up only while an engine is current, and may still be null
        // then.
        fw::Camera* cam = fw::Engine::TryCurrent() ? fw::Camera::main() : nullptr;
        if (!cam) return nlohmann::json(nullptr);
        return nlohmann::json{{"position", Vec(cam->transform()->position())},
                              {"orthographicSize", cam->orthographicSize()}};
    });
    fw::Trace::AddStateProvider("curState", [] {
        return GameStateMgr::HasInstance() ? nlohmann::json(ToString(GameStateMgr::Instance().curState))
                                           : nlohmann::json(nullptr);
    });
    fw::Trace::AddStateProvider("gold", [] {
        return CurrencyMgr::HasInstance() ? nlohmann::json(CurrencyMgr::Instance().Gold())
                                          : nlohmann::json(nullptr);
    });
}

}  // namespace

void GameBoot::RegisterComponents() {
    fw::RegisterAnimComponents();
    fw::RegisterCameraComponents();
    fw::RegisterParticleComponents();
    fw::RegisterPhysicsComponents();
    WindowMgr::RegisterComponents();  // the UI module's types, the window classes, the UI root
    fw::ComponentRegistry::Register<CrashCallBack>("CrashCallBack");
    fw::ComponentRegistry::Register<Launch>("Launch");
    fw::ComponentRegistry::Register<CoDelegator>("CoDelegator");
    fw::ComponentRegistry::Register<SoundMgr>("SoundMgr");
    RegisterPlayerComponents();
}

void GameBoot::Start(fw::Engine& engine, const Options& options) {
    (void)options;
    RegisterComponents();
    AddStateProviders();
    auto scene = engine.resources().LoadPrefab(kMainScene);
    if (!scene) {
        // LoadPrefab has named the file and the reason; without the scene nothing starts.
        fw::Log::Error(std::string("GameBoot: the main scene ") + kMainScene + " could not be loaded");
        return;
    }
    auto children = scene->root.find("children");
    // A missing key, a value of another type and an empty array all end here. Without the array
    // test, a JSON object would be walked value by value as if its members were nodes.
    if (children == scene->root.end() || !children->is_array() || children->empty()) {
        fw::Log::Error(std::string("GameBoot: the main scene ") + kMainScene + " has no objects");
        return;
    }
    // The null parent makes each child a root object; the file's own root node is not
    // instantiated. `scene` stays held through the loop, which keeps the nodes being read alive.
    for (const auto& node : *children)
        engine.resources().InstantiateNode(node, engine.scene(), nullptr, scene->path);
}

void GameBoot::Stop(fw::Engine& engine) {
    // A live CrashCallBack saves again from its OnDestroy, so a normal exit can save more than
    // once.
    LocalSave::SaveAll();
    // Objects first: their destroy hooks may still reach the managers.
    engine.scene().DestroyAll();
    SingletonRegistry::DestroyAll();
}

bool GameBoot::ScreenPointOfUI(const std::string& path, fw::Vector2& out) {
    (void)path;
    (void)out;
    return false;
}
