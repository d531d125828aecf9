#pragma once
// A small game for the level tests: an engine on a throw-away content root, an in-memory save,
// the pool, and helpers that write level objects following the level contract.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/boot/ObjectComponents.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/frame/Singleton.h"
#include "game/util/ToolMgr.h"
#include "tests/game/frame/TempContentDir.h"

class LevelFixture : public ::testing::Test {
  protected:
    LevelFixture() {
        fw::Log::SetConsoleEnabled(std::getenv("FLATWALK_LOG") != nullptr);
        engine.SetPrefs(fw::SqlitePrefs::InMemory());
        fw::RegisterPhysicsComponents();
        fw::RegisterAnimComponents();
        fw::RegisterParticleComponents();
        RegisterObjectComponents();
    }
    void SetUp() override { ObjectPool::Instance().Init(); }
    void TearDown() override { SingletonRegistry::DestroyAll(); }

    /// A level object "Scene_NN" whose item root holds `items` (a JSON array body) and, when
    /// `guild` is not empty, a guide root with those children. Items tagged "Key", "DoorEnd" or
    /// "Crate" without components of their own get the parts their views look for (WithParts).
    void WriteLevel(int file, const std::string& items, const std::string& guild = "") const {
        const std::string nn = ToolMgr::DisposeInt(file);
        std::string text = R"({"name": "Scene_)" + nn + R"(", "children": [{"name": "Item_)" + nn +
                           R"(", "children": [)" + WithParts(items) + "]}";
        if (!guild.empty()) text += R"(, {"name": "Guild", "children": [)" + guild + "]}";
        text += "]}";
        dir.Write("Prefab/Scene/Scene_" + nn + ".json", text);
    }
    /// A level with one key and one exit door: the least a playable level holds.
    void WritePlainLevel(int file) const {
        WriteLevel(file, R"({"name": "Key", "tag": "Key"}, {"name": "DoorEnd", "tag": "DoorEnd"})");
    }

    /// `items` with the contract's parts added to each "Key", "DoorEnd" and "Crate" that has no
    /// "components": the contact component and trigger, a crate's solid box, the exit door's
    /// animator and its "fx_Confetti" child.
    static std::string WithParts(const std::string& items) {
        nlohmann::json list = nlohmann::json::parse("[" + items + "]");
        const nlohmann::json trigger = {{"type", "SphereCollider"}, {"isTrigger", true}};
        const nlohmann::json proxy = {{"type", "TriggerProxy"}};
        for (auto& item : list) {
            if (item.contains("components")) continue;
            const std::string tag = item.value("tag", "");
            if (tag == "Key") {
                item["components"] = {trigger, proxy};
            } else if (tag == "Crate") {
                item["components"] = {{{"type", "BoxCollider"}}, trigger, proxy};
            } else if (tag == "DoorEnd") {
                item["components"] = {
                    {{"type", "BoxCollider"}, {"isTrigger", true}}, proxy, {{"type", "Animator"}}};
                if (!item.contains("children")) item["children"] = nlohmann::json::array();
                item["children"].push_back(
                    {{"name", "fx_Confetti"}, {"components", {{{"type", "ParticleSystem"}}}}});
            }
        }
        const std::string text = list.dump();
        return text.substr(1, text.size() - 2);
    }

    TempContentDir dir;
    fw::Engine engine{dir.root()};
    fw::LogCapture log;
};
