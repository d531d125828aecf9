#pragma once
// The character in a small level of real level objects: the shipped character and the level
// kit's key, crate and exit door (with their contact components), placed on a 30 x 30 floor and
// assembled by a SceneView as the level being played. Helpers put the character somewhere, watch
// the bus and read the log.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "game/boot/ObjectComponents.h"
#include "game/frame/BroadcastCallBack.h"
#include "game/objects/PopFx.h"
#include "tests/game/player/PlayerFixture.h"

class ItemLevelFixture : public PlayerFixture {
  public:
    static constexpr fw::Vector3 kKeyAt{0, 0, 3};
    static constexpr fw::Vector3 kCrateAt{4, 0, 0};
    static constexpr fw::Vector3 kDoorAt{0, 0, 8};

  protected:
    ItemLevelFixture() {
        fw::Log::SetConsoleEnabled(std::getenv("FLATWALK_LOG") != nullptr);
        RegisterObjectComponents();
    }

    /// A kit piece for the item root: {"prefab": "Prefab/Kit/<kit>", "name": name, "position": at}.
    static nlohmann::json Piece(const std::string& kit, const std::string& name, const fw::Vector3& at,
                                float yaw = 0) {
        return {{"prefab", "Prefab/Kit/" + kit},
                {"name", name},
                {"position", {at.x, at.y, at.z}},
                {"rotation", {0, yaw, 0}}};
    }

    /// Builds "Scene_90(Clone)" with a floor (top at y = 0) and `items` under "Item_90", wraps it
    /// as the level being played (InitItem), then brings up the pool, the character and the
    /// camera as the start-up does.
    void StartWith(const nlohmann::json& items) {
        nlohmann::json node = {
            {"name", "Scene_90(Clone)"},
            {"children",
             {{{"name", "Floor"},
               {"components", {{{"type", "BoxCollider"}, {"size", {30, 1, 30}}, {"center", {0, -0.5, 0}}}}}},
              {{"name", "Item_90"}, {"children", items}}}}};
        level = engine.resources().InstantiateNode(node, engine.scene(), nullptr, "ItemLevelFixture");
        SceneMgr::Instance().curSceneView = std::make_unique<SceneView>(level);
        Level().InitItem();
        ObjectPool::Instance().Init();
        PlayerMgr::Instance().Init();
        camera = BuildCamera();
        CameraMgr::Instance().Init();
        Settle();
    }
    /// The usual small level: the key 3 ahead of the start, a crate to the right, the exit door
    /// further on facing the start.
    void StartDefault() {
        StartWith({Piece("Key", "Key", kKeyAt), Piece("Crate", "Crate", kCrateAt),
                   Piece("DoorEnd", "DoorEnd", kDoorAt, 180)});
    }

    SceneView& Level() { return *SceneMgr::Instance().curSceneView; }

    /// A restart as the level manager and the character hear it: the level first, then the bus.
    void Restart() {
        Level().Reset();
        Send::SendMsg(SendType::Restart);
    }

    /// Puts the character at `p` (world units) at rest.
    void Place(const fw::Vector3& p) {
        T().SetPosition(p);
        Body().SetVelocity(fw::Vector3::zero());
    }

    /// Counts every message of `type` from now on.
    void Watch(SendType type) {
        Send::RegisterMsg(type, BroadcastCallBack::Bind(this, static_cast<std::uintptr_t>(type),
                                                        [this, type](const BoxedArgs&) { ++seen[type]; }));
    }
    int Seen(SendType type) { return seen[type]; }

    /// Frames (1/60 s) until `done` holds, at most `limit`; the number run, or -1 at the limit.
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }

    /// Touches the level key and waits for the pick-up to finish.
    void TakeKey() {
        Place(kKeyAt);
        Frames(70);
    }

    /// Every sparkle burst (PopFx) out of the pool now: the active pooled "fx_Sparkle" objects.
    std::vector<fw::SceneObject*> Sparkles() {
        std::vector<fw::SceneObject*> out;
        fw::Transform* root = ObjectPool::Instance().PoolTrans();
        for (int i = 0; root && i < root->childCount(); ++i) {
            fw::SceneObject* o = root->GetChild(i)->gameObject();
            if (o->activeSelf() && o->name().starts_with(PopFx::kName)) out.push_back(o);
        }
        return out;
    }

    std::map<SendType, int> seen;
    fw::LogCapture log;
};
