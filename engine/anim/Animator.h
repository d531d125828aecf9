#pragma once
// Animator: runs one animation controller (AnimatorController.h) on a scene object. Each layer
// is always in exactly one state with a normalized time (0 at the start of the clip, 1 at its end,
// growing past 1 as a looping clip repeats); the renderer poses the model from the state, its clip
// and that time on every layer, weighted by the layer weight. There is no cross-fading: a
// transition switches state at once.
//
// Every frame (Update, game time) each layer, in order:
//   1. advances its normalized time by deltaTime x speed / length, where speed is the state's
//      speed x its speed parameter (if any) x the Animator's speed;
//   2. tries the any-state transitions, then the current state's own, in file order, and takes the
//      first whose conditions all hold and whose exit time (if any) has been reached: from a
//      looping state with an exit time below 1, in the frame its time passes exitTime + n;
//      otherwise in any frame once its time is at or past exitTime. At most one transition per
//      layer per frame. The triggers its conditions test are reset (consumed) when it fires, so a
//      trigger used by two layers fires only the first.
// Play switches state at once: a clip queried right after Play, in the same frame, is the new
// state's.
//
// Disabling the Animator (or deactivating its object) rebinds it: states, parameters and layer
// weights return to the controller's defaults, unless keepAnimatorStateOnDisable is set. Calls
// made while disabled or inactive take effect and are kept until that happens.
//
// Prefab fields: "controller" (resource path of the asset), "enabled", "speed" (default 1),
// "updateMode" ("Normal" for game time, "UnscaledTime"), "keepAnimatorStateOnDisable".
// Bad calls (unknown state, parameter or layer, a parameter of another type) write an error line
// and change nothing.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace fw {

/// The clip a layer is playing, for GetCurrentAnimatorClipInfo.
struct AnimatorClipInfo {
    std::string clipName;
    float weight = 1;  // share of the layer's pose (always 1: no cross-fades)
};

/// What a layer is doing now; a default value (empty names, time 0) for a bad layer.
struct AnimatorStateInfo {
    std::string name;          // state name
    std::string clip;          // clip name ("" for a state without a clip)
    float normalizedTime = 0;  // 0 at the clip's start, 1 at its end, > 1 after a loop or past the end
    float length = 0;          // clip length in seconds at speed 1
    bool loop = false;
    float speed = 0;  // current playback multiplier (state x parameter x Animator speed)
    /// Seconds into the clip to pose: wrapped for a looping clip, held at the end otherwise.
    float clipTime() const;
    bool IsName(const std::string& stateName) const { return name == stateName; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
  public:
    /// Pass as Play's normalizedTime to keep the current time when the layer is already in that
    /// state (and start at 0 otherwise).
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    /// Resource path of the controller asset ("" when none).
    const std::string& controller() const { return controllerPath_; }
    /// Loads and runs the controller at `path`, every layer in its default state. False (error
    /// line, no controller) when the asset is missing; "" just removes the controller.
    bool SetController(const std::string& path);
    /// Runs an already loaded controller (null removes it).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// The controller being run; null when none.
    const AnimatorController* runtimeController() const { return controller_.get(); }

    /// Switches `layer` (-1: the first layer that has the state) to `state` now, at
    /// `normalizedTime` (0 = the clip's start; kKeepTime, see above). Unknown state or layer:
    /// error line, no change.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);

    /// Parameter setters and getters. Unknown name or another type: error line, no change, and
    /// getters return false / 0.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    /// Sets a trigger; it stays set until a transition that tests it fires or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// True when a trigger is set and not yet consumed.
    bool IsTriggerSet(const std::string& name) const;
    /// True when the controller has a parameter of that name (no log).
    bool HasParameter(const std::string& name) const;

    /// Number of layers (0 without a controller).
    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// Index of the layer named `name`; -1 when there is none.
    int GetLayerIndex(const std::string& name) const;
    /// Layer name; "" for a bad index.
    std::string GetLayerName(int layer) const;
    /// Sets a layer's weight, clamped to [0, 1]. Bad index: error line.
    void SetLayerWeight(int layer, float weight);
    /// A layer's weight in [0, 1]; 0 for a bad index.
    float GetLayerWeight(int layer) const;

    /// Every layer back to its default state at time 0; parameters and layer weights back to the
    /// controller's defaults.
    void Rebind();

    /// The clip playing on `layer`: one entry, or none for a state without a clip, a bad layer
    /// (error line) or no controller.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    /// Name of the clip playing on `layer`; "" when there is none (see above).
    std::string GetCurrentClipName(int layer = 0) const;
    /// Name of the current state of `layer`; "" for a bad layer or no controller.
    std::string GetCurrentStateName(int layer = 0) const;
    /// Normalized time of the current state of `layer`; 0 for a bad layer.
    float GetCurrentNormalizedTime(int layer = 0) const;
    /// State, clip, time and speed of `layer`; a default value for a bad layer (error line).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    /// Playback multiplier of the whole Animator (>= 0; negative values are taken as 0).
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s < 0 ? 0 : s; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
    /// Whether disabling keeps states and parameters (default false: they are rebound).
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool k) { keepStateOnDisable_ = k; }

    /// Advances every layer by `seconds` of clock time and runs its transitions (what Update does
    /// with the frame time); negative values do nothing.
    void Step(float seconds);

    /// Reads the prefab fields listed at the top; bad values: error line, default kept.
    void Load(const nlohmann::json& fields) override;
    /// Step() by the frame's game time (or real time with UnscaledTime).
    void Update() override;
    /// Rebind() unless keepAnimatorStateOnDisable.
    void OnDisable() override;

  private:
    struct LayerRun {
        int state = -1;            // index into the controller layer's states; -1 without states
        float normalizedTime = 0;  // see AnimatorStateInfo
        float weight = 0;
    };
    int ParameterIndex(const std::string& name, AnimatorParameterType type, const char* call) const;
    bool ValidLayer(int layer, const char* call) const;
    bool NoController(const char* call) const;
    void Enter(int layer, int state, float normalizedTime);
    float StateSpeed(const AnimatorState& s) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void StepLayer(int layer, float seconds);
    std::string Who() const;

    std::string controllerPath_;
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  // parameter values by index; bools and triggers 0 or 1
    std::vector<LayerRun> layers_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    mutable bool reportedNoController_ = false;  // the missing-controller line is written once
};

}  // namespace fw
