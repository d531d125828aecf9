#include "game/frame/GameBoot.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/frame/Singleton.h"
#include "game/player/PlayerComponents.h"

void GameBoot::RegisterComponents() { RegisterPlayerComponents(); }

void GameBoot::Start(fw::Engine& engine, const Options& options) {
    (void)engine;
    (void)options;
    RegisterComponents();
}

void GameBoot::Stop(fw::Engine& engine) {
    (void)engine;
    SingletonRegistry::DestroyAll();
}

bool GameBoot::ScreenPointOfUI(const std::string& path, fw::Vector2& out) {
    (void)path;
    (void)out;
    return false;
}
