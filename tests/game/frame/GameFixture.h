#pragma once
// A fresh game for a test: an engine on the shipped content with an in-memory store and the
// game's component types registered; every manager and object goes at the end.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/boot/GameBoot.h"
#include "game/frame/BoxedArgs.h"
#include "game/frame/Send.h"
#include "game/frame/Singleton.h"

class GameFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    GameFixture() {
        engine.SetPrefs(fw::SqlitePrefs::InMemory());
        GameBoot::RegisterComponents();
    }
    ~GameFixture() override {
        engine.scene().DestroyAll();
        SingletonRegistry::DestroyAll();
    }
    /// Runs `n` headless frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }

    /// Every message of `type` sent from now on, as its arguments rendered for the trace.
    std::vector<nlohmann::json>& Record(SendType type) {
        auto& list = sent[static_cast<int>(type)];
        Send::RegisterMsg(
            type, BroadcastCallBack::Bind(this, static_cast<uintptr_t>(type),
                                          [&list](const BoxedArgs& a) { list.push_back(RenderArgs(a)); }));
        return list;
    }

    fw::Engine engine{FLATWALK_CONTENT_DIR};
    std::map<int, std::vector<nlohmann::json>> sent;  // by message kind, see Record
};
