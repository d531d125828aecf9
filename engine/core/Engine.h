#pragma once
// The engine context: the scene, the clocks, input, the random generator, the resource store,
// optional services (physics, tweens, UI, renderer) and the frame loop that runs them in order.
//
// There is one current engine at a time (Engine::Current()); the app makes one for the process,
// tests make one per fixture. Modules reach their service with engine.Service<T>().

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/DesignResolution.h"
#include "engine/core/Input.h"
#include "engine/core/ProcessSettings.h"
#include "engine/core/Random.h"
#include "engine/core/SafeInsets.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace fw {

class Prefs;

/// The stages of a frame, in the order they run.
enum class FrameStage {
    Input,       // input state applied (built in)
    Physics,     // due fixed steps, each followed by its contact callbacks
    UIEvents,    // pointer events to the UI
    Update,      // component Update in creation order (built in), then hooks
    LateUpdate,  // component LateUpdate (built in), then hooks
    Timers,      // one-shot timers and routines
    Tweens,      // tweens on the scaled and unscaled clocks
    Draw,        // rendering
    EndOfFrame   // destroyed objects freed (built in, after hooks)
};

/// Base of engine services: created on first use, destroyed in reverse creation order after every
/// scene object has been destroyed.
class EngineService {
  public:
    virtual ~EngineService() = default;
};

class Engine {
  public:
    /// Makes an engine and makes it current. `contentRoot` may be empty (no resources).
    explicit Engine(std::string contentRoot = "");
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; asserts that one exists.
    static Engine& Current();
    /// Null when no engine exists.
    static Engine* TryCurrent();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Resources& resources() { return resources_; }
    /// The settings store; null until the app or a test sets one.
    Prefs* prefs() { return prefs_.get(); }
    void SetPrefs(std::unique_ptr<Prefs> p);

    /// Screen size in pixels (the window's, or 750 x 1334 headless).
    Vector2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 s) { screenSize_ = s; }
    /// The screen's safe-area insets, screen pixels (all zero unless the platform sets them).
    SafeInsets safeInsets() const { return safeInsets_; }
    /// Sets the insets; a negative or non-finite value counts as 0.
    void SetSafeInsets(const SafeInsets& insets);
    /// Culture, display sleep and vertical sync settings; the platform layer applies them.
    ProcessSettings& processSettings() { return processSettings_; }
    const ProcessSettings& processSettings() const { return processSettings_; }
    /// True when no window exists.
    bool headless() const { return headless_; }
    void SetHeadless(bool h) { headless_ = h; }

    /// The service of type T (constructed with this engine on first use).
    template <class T>
    T& Service() {
        auto it = serviceIndex_.find(std::type_index(typeid(T)));
        if (it != serviceIndex_.end()) return *static_cast<T*>(services_[it->second].get());
        auto s = std::make_unique<T>(*this);
        T* raw = s.get();
        serviceIndex_[std::type_index(typeid(T))] = services_.size();
        services_.push_back(std::move(s));
        return *raw;
    }
    /// The service of type T if it has been created, else null.
    template <class T>
    T* FindService() {
        auto it = serviceIndex_.find(std::type_index(typeid(T)));
        return it == serviceIndex_.end() ? nullptr : static_cast<T*>(services_[it->second].get());
    }

    using StageHook = std::function<void()>;
    /// Adds a hook to a stage (run in the order added); returns an id for RemoveHook.
    int AddHook(FrameStage stage, StageHook hook);
    void RemoveHook(int id);

    /// Runs one frame of `unscaledSeconds` real time through every stage.
    void Frame(float unscaledSeconds);
    /// The first part of Frame: every stage before the draw (input through tweens). A platform
    /// whose drawing surface is not ready yet runs the game's part of a frame with this and calls
    /// FinishFrame once it can draw; Frame is the two in a row.
    void StepFrame(float unscaledSeconds);
    /// The rest of the frame that StepFrame began: the draw, the end-of-frame hooks and the
    /// freeing of destroyed objects.
    void FinishFrame();

  private:
    struct Hook {
        int id;
        FrameStage stage;
        StageHook fn;
    };
    void RunHooks(FrameStage stage);

    std::unique_ptr<Scene> scene_;
    Time time_;
    Input input_;
    Random random_;
    Resources resources_;
    std::unique_ptr<Prefs> prefs_;
    ProcessSettings processSettings_;
    Vector2 screenSize_ = kDesignResolution;
    SafeInsets safeInsets_;
    bool headless_ = true;
    std::vector<std::unique_ptr<EngineService>> services_;
    std::unordered_map<std::type_index, size_t> serviceIndex_;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    Engine* previous_ = nullptr;
};

}  // namespace fw
