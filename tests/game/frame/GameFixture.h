#pragma once
// A fresh game for a test: an engine on the shipped content with an in-memory store and the
// game's component types registered; every manager and object goes at the end.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/frame/GameBoot.h"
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

    fw::Engine engine{FLATWALK_CONTENT_DIR};
};
