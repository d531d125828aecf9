/*
 * Owns the scene, services and settings, and drives each frame through its stages by running the
 * hooks registered for them around the scene's own updates. Hooks may add or remove hooks while
 * they run, so removal only blanks an entry until FinishFrame sweeps it out.
 */
#include "engine/core/Engine.h"

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/prefs/Prefs.h"

namespace fw {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(std::string contentRoot)
    : scene_(std::make_unique<Scene>()), resources_(std::move(contentRoot)) {
    // Engines nest like a stack: each restores the one before it, so they must be destroyed in
    // reverse order of creation.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Components unregister from services in their OnDestroy: objects go first.
    scene_->DestroyAll();
    hooks_.clear();
    while (!services_.empty()) services_.pop_back();
    serviceIndex_.clear();
    scene_.reset();
    // Saved after objects and services are gone, so settings they write while shutting down are
    // kept.
    if (prefs_) prefs_->Save();
    prefs_.reset();
    g_current = previous_;
}

Engine& Engine::Current() {
    FW_ASSERT(g_current, "Engine::Current is called while an engine exists");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

void Engine::SetSafeInsets(const SafeInsets& insets) {
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.f; };
    safeInsets_ = {clean(insets.left), clean(insets.top), clean(insets.right), clean(insets.bottom)};
}

void Engine::SetPrefs(std::unique_ptr<Prefs> p) {
    prefs_ = std::move(p);
}

int Engine::AddHook(FrameStage stage, StageHook hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, stage, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    // Erasing here would shift the entries under a running RunHooks loop. A blanked hook is
    // skipped even later in the same stage.
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FrameStage stage) {
    // Hooks may add hooks: iterate by index over the entries present now.
    size_t n = hooks_.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks_[i].stage != stage || !hooks_[i].fn) continue;
        // Called through a copy: the hook may grow the vector, moving its entries, or remove
        // itself, which would destroy the function while it runs.
        StageHook fn = hooks_[i].fn;
        fn();
    }
}

void Engine::Frame(float unscaledSeconds) {
    StepFrame(unscaledSeconds);
    FinishFrame();
}

void Engine::StepFrame(float unscaledSeconds) {
    time_.BeginFrame(unscaledSeconds);
    input_.BeginFrame();
    RunHooks(FrameStage::Input);
    RunHooks(FrameStage::Physics);
    RunHooks(FrameStage::UIEvents);
    scene_->UpdateComponents();
    RunHooks(FrameStage::Update);
    scene_->LateUpdateComponents();
    RunHooks(FrameStage::LateUpdate);
    RunHooks(FrameStage::Timers);
    RunHooks(FrameStage::Tweens);
}

void Engine::FinishFrame() {
    RunHooks(FrameStage::Draw);
    RunHooks(FrameStage::EndOfFrame);
    scene_->FlushDestroyed();
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }),
                 hooks_.end());
}

}  // namespace fw
