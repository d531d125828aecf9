/*
 * Runs a controller's state machine, with the shared definition read-only in controller_ and the
 * changing part in values_ and layers_. Those two are parallel to the controller's parameters and
 * layers, so an index found in the definition is used directly on them; Rebind rebuilds both
 * whenever the controller changes. Update passes the frame time to Step, which advances each layer
 * through StepLayer and lets at most one transition fire there. Play and transitions both change
 * state through Enter. The queries read the same run state, so they see a change at once.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"

namespace fw {

// Maps the unbounded normalized time to seconds. With a length of 4 and a time of 2.25, a looping
// clip gives 0.25 * 4 = 1 second, while any other clip is held at 4. A loop at exactly 1 wraps to
// 0.
float AnimatorStateInfo::clipTime() const {
    if (length <= 0) return 0;
    if (loop) {
        float f = normalizedTime - std::floor(normalizedTime);
        return f * length;
    }
    return Mathf::Clamp01(normalizedTime) * length;
}

std::string Animator::Who() const {
    return gameObject() ? "Animator on \"" + gameObject()->name() + "\"" : std::string("Animator");
}

bool Animator::SetController(const std::string& path) {
    controllerPath_ = path;
    if (path.empty()) {
        // The typed empty pointer picks the other overload; a bare nullptr would be ambiguous, as
        // it converts to a string as well.
        SetController(std::shared_ptr<const AnimatorController>());
        return true;
    }
    auto c = AnimatorController::Load(path);
    if (!c) Log::ErrorF("{}: controller \"{}\" could not be loaded; it animates nothing", Who(), path);
    SetController(c);
    // Stored again because the overload has just replaced it with the controller's own path, or
    // with an empty string after a failed load.
    controllerPath_ = path;
    return c != nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    controllerPath_ = controller_ ? controller_->path() : std::string();
    // A new controller, or its removal, allows the missing-controller line to be written once
    // more.
    reportedNoController_ = false;
    // Must follow the assignment of controller_, since Rebind sizes values_ and layers_ from it;
    // state and parameter indexes of the previous controller mean nothing in the new one.
    Rebind();
}

// Guards the calls that need a controller. The error is written for the first such call only, so
// code that sets a parameter every frame does not flood the log. The flag is mutable because const
// getters come through here too.
bool Animator::NoController(const char* call) const {
    if (controller_) return false;
    if (!reportedNoController_) {
        reportedNoController_ = true;
        Log::ErrorF("{}: {} without an animation controller", Who(), call);
    }
    return true;
}

// Resolves a name to an index valid for both the controller's parameters and values_, or -1 after
// an error line. The type must match exactly: SetBool on a trigger is refused, although both are
// stored as 0 or 1.
int Animator::ParameterIndex(const std::string& name, AnimatorParameterType type, const char* call) const {
    if (NoController(call)) return -1;
    int i = controller_->FindParameter(name);
    if (i < 0) {
        Log::ErrorF("{}: {}(\"{}\"): no such parameter", Who(), call, name);
        return -1;
    }
    AnimatorParameterType actual = controller_->parameters()[i].type;
    if (actual != type) {
        Log::ErrorF("{}: {}(\"{}\"): the parameter is a {}, not a {}", Who(), call, name, ToString(actual),
                    ToString(type));
        return -1;
    }
    return i;
}

bool Animator::ValidLayer(int layer, const char* call) const {
    if (NoController(call)) return false;
    if (layer >= 0 && layer < layerCount()) return true;
    Log::ErrorF("{}: {}: no layer {} (the controller has {})", Who(), call, layer, layerCount());
    return false;
}

void Animator::Enter(int layer, int state, float normalizedTime) {
    layers_[layer].state = state;
    // Negative and NaN times both fail this comparison and become 0, so a layer does not start
    // before its clip.
    layers_[layer].normalizedTime = normalizedTime > 0 ? normalizedTime : 0;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (NoController("Play")) return;
    if (layer < -1 || layer >= layerCount()) {
        Log::ErrorF("{}: Play(\"{}\"): no layer {} (the controller has {})", Who(), state, layer,
                    layerCount());
        return;
    }
    int target = -1, index = -1;
    // With layer -1 the search runs upwards from layer 0 and the first match wins; with a given
    // layer the break below ends it after that one.
    for (int l = layer < 0 ? 0 : layer; l < layerCount(); ++l) {
        index = controller_->layers()[l].FindState(state);
        if (index >= 0) {
            target = l;
            break;
        }
        if (layer >= 0) break;
    }
    if (target < 0) {
        if (layer < 0)
            Log::ErrorF("{}: Play(\"{}\"): no layer has that state", Who(), state);
        else
            Log::ErrorF("{}: Play(\"{}\"): layer {} has no such state", Who(), state, layer);
        return;
    }
    // Tested before Enter, which would turn negative infinity into 0 and so restart a state that
    // is meant to carry on.
    if (normalizedTime == kKeepTime) {
        if (layers_[target].state == index) return;
        normalizedTime = 0;
    }
    if (std::isnan(normalizedTime)) normalizedTime = 0;
    Enter(target, index, normalizedTime);
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i] != 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    int i = ParameterIndex(name, AnimatorParameterType::Float, "SetFloat");
    if (i < 0) return;
    // An infinite or NaN value could otherwise get into a layer's normalized time through a
    // state's speed parameter and stay there, as time is accumulated.
    if (!std::isfinite(value)) {
        Log::ErrorF("{}: SetFloat(\"{}\") with a value that is not finite; ignored", Who(), name);
        return;
    }
    values_[i] = value;
}

float Animator::GetFloat(const std::string& name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i] : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[i] = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[i] != 0;
}

bool Animator::HasParameter(const std::string& name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

int Animator::GetLayerIndex(const std::string& name) const {
    if (!controller_) return -1;
    for (int l = 0; l < layerCount(); ++l)
        if (controller_->layers()[l].name == name) return l;
    return -1;
}

std::string Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return "";
    return controller_->layers()[layer].name;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!ValidLayer(layer, "SetLayerWeight")) return;
    // NaN becomes 0 first, so the stored weight does not depend on how the clamp treats NaN.
    if (std::isnan(weight)) weight = 0;
    layers_[layer].weight = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return 0;
    return layers_[layer].weight;
}

// Values and layers are pushed in the controller's own order, which is what keeps the indexes
// parallel. Playback speed and update mode belong to the Animator, not the controller, and are
// left as they are.
void Animator::Rebind() {
    values_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
    for (const auto& l : controller_->layers()) {
        LayerRun run;
        run.state = l.defaultState;
        run.weight = l.defaultWeight;
        layers_.push_back(run);
    }
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (!ValidLayer(layer, "GetCurrentAnimatorClipInfo")) return {};
    int s = layers_[layer].state;
    // A layer without states is valid, so it yields an empty result with no error line.
    if (s < 0) return {};
    const std::string& clip = controller_->layers()[layer].states[s].clip;
    if (clip.empty()) return {};
    return {AnimatorClipInfo{clip, 1.0f}};
}

std::string Animator::GetCurrentClipName(int layer) const {
    auto info = GetCurrentAnimatorClipInfo(layer);
    return info.empty() ? std::string() : info.front().clipName;
}

std::string Animator::GetCurrentStateName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount() || layers_[layer].state < 0) return "";
    return controller_->layers()[layer].states[layers_[layer].state].name;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return 0;
    return layers_[layer].normalizedTime;
}

// Returns a copied snapshot: it does not follow the layer afterwards, and its names stay usable
// when the controller is replaced.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return info;
    const LayerRun& run = layers_[layer];
    if (run.state < 0) return info;
    const AnimatorState& s = controller_->layers()[layer].states[run.state];
    info.name = s.name;
    info.clip = s.clip;
    info.normalizedTime = run.normalizedTime;
    info.length = s.length;
    info.loop = s.loop;
    info.speed = StateSpeed(s);
    return info;
}

// Multiplies the three factors: a state speed of 2, an Animator speed of 0.5 and a parameter at 3
// give 3. SetSpeed keeps its factor from being negative, but a float parameter may be, and then
// the state plays backwards.
float Animator::StateSpeed(const AnimatorState& s) const {
    float v = s.speed * speed_;
    if (s.speedParameter >= 0) v *= values_[s.speedParameter];
    return v;
}

// Conditions are joined by AND, so an empty list holds at once. Greater and Less are strict: a
// value equal to the threshold satisfies neither.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        float v = values_[c.parameter];
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (v == 0) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (v != 0) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    return true;
}

namespace {

// Whether a transition's exit time allows it this frame, the state's time having gone from
// `before` to `now`. A looping state offers an exit time below 1 once per loop, in the frame the
// time passes it; a transition that misses that moment (its conditions were false) waits for the
// next loop. Anywhere else the exit time is a threshold: once reached it stays open, so a clip
// that has ended can still leave when a condition comes true later.
bool ExitTimeOpen(const AnimatorTransition& t, const AnimatorState& s, float before, float now) {
    if (!t.hasExitTime) return true;
    // Counts passes of the exit time. With exitTime 0.75, going from 1.7 to 1.8 compares
    // floor(1.05) = 1 with floor(0.95) = 0 and opens; going on from 1.8 to 1.9 compares 1 with 1
    // and stays shut. A step of zero never opens it.
    if (s.loop && t.exitTime < 1) return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
    return now >= t.exitTime;
}

}  // namespace

void Animator::StepLayer(int layer, float seconds) {
    LayerRun& run = layers_[layer];
    if (run.state < 0) return;
    const AnimatorLayer& def = controller_->layers()[layer];
    const AnimatorState& state = def.states[run.state];
    float before = run.normalizedTime;
    // Clock seconds become a share of the clip: 0.5 seconds at speed 1 in a clip of length 2 adds
    // 0.25.
    run.normalizedTime += seconds * StateSpeed(state) / state.length;
    // Backward playback stops at the clip's start instead of wrapping to its end.
    if (run.normalizedTime < 0) run.normalizedTime = 0;
    float now = run.normalizedTime;

    auto tryTransition = [&](int ti) {
        const AnimatorTransition& t = def.transitions[ti];
        // An any-state transition (from < 0) whose conditions stay true would re-enter its own
        // target every frame and hold it at the start; this skips it unless the transition allows
        // that.
        if (t.from < 0 && t.to == run.state && !t.canTransitionToSelf) return false;
        if (!ExitTimeOpen(t, state, before, now) || !ConditionsHold(t)) return false;
        // Triggers are cleared only once the exit time and all conditions have passed, so a
        // trigger set too early stays set for a later frame.
        for (const auto& c : t.conditions)
            if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
                values_[c.parameter] = 0;
        // The new state starts at the transition's offset and time past the exit point is dropped:
        // leaving at 1.1 with exit time 1 and offset 0 starts at 0, not 0.1.
        Enter(layer, t.to, t.offset);
        return true;
    };
    // Any-state transitions go first, so they win over the state's own when both could fire.
    // Returning after a hit matters: `state`, `before` and `now` still describe the state just
    // left.
    for (int ti : def.anyStateTransitions)
        if (tryTransition(ti)) return;
    for (int ti : state.transitions)
        if (tryTransition(ti)) return;
}

void Animator::Step(float seconds) {
    // Written as a negated comparison so that NaN is rejected along with negative values. Zero
    // passes: with time stopped, transitions are still tried, so a trigger can change state.
    if (!controller_ || !(seconds >= 0)) return;
    for (int l = 0; l < layerCount(); ++l) StepLayer(l, seconds);
}

void Animator::Update() {
    Time& time = Engine::Current().time();
    Step(updateMode_ == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

void Animator::OnDisable() {
    if (!keepStateOnDisable_) Rebind();
}

// Fields that are absent leave the current setting alone. Speed goes through SetSpeed, so a
// negative value in a prefab becomes 0.
void Animator::Load(const nlohmann::json& fields) {
    bool enabledField = true;
    if (ReadField(fields, "enabled", enabledField)) SetEnabled(enabledField);
    float s = 1;
    if (ReadField(fields, "speed", s)) SetSpeed(s);
    ReadField(fields, "keepAnimatorStateOnDisable", keepStateOnDisable_);
    std::string mode;
    if (ReadField(fields, "updateMode", mode)) {
        if (mode == "Normal")
            updateMode_ = AnimatorUpdateMode::Normal;
        else if (mode == "UnscaledTime")
            updateMode_ = AnimatorUpdateMode::UnscaledTime;
        else
            Log::ErrorF("Animator: updateMode \"{}\" is not Normal or UnscaledTime; Normal is used", mode);
    }
    std::string path;
    // An empty string in the field removes the controller, whereas leaving the field out keeps the
    // one in use.
    if (ReadField(fields, "controller", path)) SetController(path);
}

}  // namespace fw
