#pragma once
// A small game for the level tests: an engine on a throw-away content root, an in-memory save,
// the pool, and helpers that write level objects following the level contract.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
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
    }
    void SetUp() override { ObjectPool::Instance().Init(); }
    void TearDown() override { SingletonRegistry::DestroyAll(); }

    /// A level object "Scene_NN" whose item root holds `items` (a JSON array body) and, when
    /// `guild` is not empty, a guide root with those children.
    void WriteLevel(int file, const std::string& items, const std::string& guild = "") const {
        const std::string nn = ToolMgr::DisposeInt(file);
        std::string text = R"({"name": "Scene_)" + nn + R"(", "children": [{"name": "Item_)" + nn +
                           R"(", "children": [)" + items + "]}";
        if (!guild.empty()) text += R"(, {"name": "Guild", "children": [)" + guild + "]}";
        text += "]}";
        dir.Write("Prefab/Scene/Scene_" + nn + ".json", text);
    }
    /// A level with one key and one exit door: the least a playable level holds.
    void WritePlainLevel(int file) const {
        WriteLevel(file, R"({"name": "Key", "tag": "Key"}, {"name": "DoorEnd", "tag": "DoorEnd"})");
    }

    TempContentDir dir;
    fw::Engine engine{dir.root()};
    fw::LogCapture log;
};
