#pragma once
// An animation controller asset: the parameters, layers, states and transitions that an Animator
// runs. One JSON file per model below the content root (for example "Anim/char_01.json"), read
// once per engine and shared by every Animator that names it. content/Anim/README.md has a full
// example.
//
// Format (every key but "layers" and a state's "name" is optional):
//   {
//     "parameters": [ {"name": "Walk",  "type": "bool",    "default": false},
//                     {"name": "Land",  "type": "trigger"},
//                     {"name": "Speed", "type": "float",   "default": 1.2} ],
//     "layers": [ {
//       "name": "Base", "weight": 1, "defaultState": "Idle",
//       "states": [ {"name": "Idle", "clip": "Idle", "length": 1.5, "loop": true},
//                   {"name": "Walk", "length": 0.8, "loop": true, "speed": 1, "speedParameter": "Speed"} ],
//       "transitions": [
//         {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"}]},
//         {"from": "jump_1_start", "to": "jump_2_air", "exitTime": 1.0},
//         {"from": "*", "to": "death", "conditions": [{"parameter": "Die"}], "offset": 0} ] } ]
//   }
// - parameter "type": "bool", "trigger" or "float"; "default" false / 0.
// - layer "weight" in [0, 1]: 1 for the first layer, 0 for the others when absent. "defaultState"
//   names the state the layer starts in (and returns to on Rebind); the first state when absent.
// - state: "clip" defaults to the state's name ("" is a state without a clip); "length" is the
//   clip's length in seconds at speed 1 (default 1, must be > 0); "loop" default false; "speed"
//   multiplies the playback rate (default 1); "speedParameter" names a float parameter that
//   multiplies it further.
// - transition: "from" a state name or "*" (any state; tried before the current state's own
//   transitions, and never into the state the layer is already in unless "canTransitionToSelf");
//   "to" a state name; "conditions" all of which must hold; "exitTime" the normalized time from
//   which it may fire (see Animator.h); "offset" the normalized time the target starts at. A
//   transition needs at least one condition or an exit time.
// - condition "mode": "true" (bool is true, trigger is set; the default), "false" (bool is false),
//   "greater" / "less" (float compared with "threshold", default 0).
// Bad entries are reported with an error line naming the file and skipped; the rest loads.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fw {

enum class AnimatorParameterType { Bool, Trigger, Float };

/// "bool", "trigger" or "float".
const char* ToString(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;  // Greater / Less only
};

struct AnimatorTransition {
    int from = -1;  // state index in the layer; -1 for an any-state transition
    int to = -1;    // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;                // normalized time of the source state
    float offset = 0;                  // normalized time the target starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::string clip;  // "" for a state without a clip
    float length = 1;  // seconds at speed 1, > 0
    bool loop = false;
    float speed = 1;               // playback multiplier
    int speedParameter = -1;       // float parameter index multiplying the speed, -1 for none
    std::vector<int> transitions;  // indices into AnimatorLayer::transitions leaving this state
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;  // [0, 1]
    int defaultState = -1;    // -1 only for a layer without states (a content error)
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // every transition of the layer, in file order
    std::vector<int> anyStateTransitions;         // indices of the "*" ones, in file order

    /// Index of the state named `name`; -1 when there is none.
    int FindState(const std::string& name) const;
};

class AnimatorController {
  public:
    /// Builds a controller from parsed JSON. `source` (the resource path) names it in error lines
    /// and becomes path(). Never null: malformed parts are logged and skipped.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j,
                                                              const std::string& source);
    /// The controller at a resource path (".json" tried after the bare path), read once per
    /// engine through the current engine's resources. Null, with an error line, when the file is
    /// missing or not JSON.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);

    /// The resource path (or label) it was built from.
    const std::string& path() const { return path_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    /// Index of the parameter named `name`; -1 when there is none.
    int FindParameter(const std::string& name) const;

  private:
    std::string path_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    std::unordered_map<std::string, int> parameterIndex_;
};

}  // namespace fw
