/*
 * Turns a parsed JSON document into an immutable controller whose parts refer to each other by
 * index instead of by name. FromJson creates the controller and lends its containers to a
 * short-lived Parser, which fills them in dependency order: parameters first, then each layer's
 * states, default state and transitions. States and conditions look parameters up through the name
 * index, and transitions look states up in their layer, so a name must be parsed before anything
 * can refer to it. Load goes through the engine's cache, which calls back into FromJson on a miss.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorControllerCache.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/JsonFields.h"

namespace fw {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Float:
            return "float";
    }
    // Reached only by a value outside the enum; log lines still get a printable string.
    return "?";
}

int AnimatorLayer::FindState(const std::string& name) const {
    // A linear scan that returns the first match. ParseState refuses duplicate names, so in a
    // parsed layer the first match is the only one.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

namespace {

// Parsing keeps going past bad entries: one typo in a state must not cost the model its whole
// controller. Each helper logs what it drops, naming the file.
class Parser {
  public:
    // Holds references only: the containers and the source string must outlive the parser, and
    // what it appends lands directly in the controller.
    Parser(std::vector<AnimatorParameter>& params, std::unordered_map<std::string, int>& index,
           std::vector<AnimatorLayer>& layers, const std::string& source)
        : params_(params), index_(index), layers_(layers), source_(source) {}

    void Run(const nlohmann::json& j) {
        if (!j.is_object()) {
            Log::ErrorF("animation controller {}: the file must hold a JSON object", source_);
            return;
        }
        // Parameters come before layers because speed parameters and conditions are resolved to
        // indices while the layers are parsed. A bad "parameters" value is not fatal, but whatever
        // names a parameter then fails its lookup.
        if (j.contains("parameters")) {
            if (j["parameters"].is_array())
                for (const auto& p : j["parameters"]) ParseParameter(p);
            else
                Log::ErrorF("animation controller {}: \"parameters\" must be an array", source_);
        }
        // Parameters parsed above stay in the controller, which then has no layers.
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
            Log::ErrorF("animation controller {}: needs a non-empty \"layers\" array", source_);
            return;
        }
        for (const auto& l : j["layers"]) ParseLayer(l);
    }

  private:
    void ParseParameter(const nlohmann::json& p) {
        AnimatorParameter out;
        std::string type;
        if (!p.is_object() || !ReadField(p, "name", out.name) || out.name.empty()) {
            Log::ErrorF("animation controller {}: a parameter without a name; skipped", source_);
            return;
        }
        // The placeholder matches no known type, so a missing type falls through to the error
        // branch and shows there as "?".
        if (!ReadField(p, "type", type)) type = "?";
        if (type == "bool") {
            out.type = AnimatorParameterType::Bool;
            bool d = false;
            ReadField(p, "default", d);
            // Bool defaults share the float field: true is stored as 1, false as 0.
            out.defaultValue = d ? 1.0f : 0.0f;
        } else if (type == "trigger") {
            out.type = AnimatorParameterType::Trigger;
        } else if (type == "float") {
            out.type = AnimatorParameterType::Float;
            ReadField(p, "default", out.defaultValue);
        } else {
            Log::ErrorF(
                "animation controller {}: parameter \"{}\" has type \"{}\" (bool, trigger or float); skipped",
                source_, out.name, type);
            return;
        }
        // Checked after the type, so a rejected entry does not reserve its name: "Walk" with type
        // "int" followed by "Walk" with type "bool" keeps the second.
        if (index_.count(out.name)) {
            Log::ErrorF("animation controller {}: parameter \"{}\" is declared twice; the second is skipped",
                        source_, out.name);
            return;
        }
        // The size before the push is the new entry's index. Both containers must grow together,
        // or stored indices would point at the wrong parameter.
        index_[out.name] = static_cast<int>(params_.size());
        params_.push_back(out);
    }

    void ParseLayer(const nlohmann::json& l) {
        AnimatorLayer layer;
        // Defaults depend on how many layers are already stored: the third entry is "Layer 2" with
        // weight 0 unless the file says otherwise.
        layer.name = "Layer " + std::to_string(layers_.size());
        layer.defaultWeight = layers_.empty() ? 1.0f : 0.0f;
        if (!l.is_object()) {
            Log::ErrorF(
                "animation controller {}: a layer must be a JSON object; an empty layer is kept in its place",
                source_);
            // Unlike a bad state or parameter, a bad layer still takes a slot, so the layers after
            // it keep the index they have in the file.
            layers_.push_back(layer);
            return;
        }
        ReadField(l, "name", layer.name);
        // Out-of-range weights are clamped without a log line: 1.5 becomes 1.
        if (ReadField(l, "weight", layer.defaultWeight))
            layer.defaultWeight = Mathf::Clamp01(layer.defaultWeight);
        if (l.contains("states") && l["states"].is_array())
            for (const auto& s : l["states"]) ParseState(layer, s);
        if (layer.states.empty())
            Log::ErrorF("animation controller {}: layer \"{}\" has no states", source_, layer.name);
        std::string def;
        if (ReadField(l, "defaultState", def)) {
            // Needs the states parsed above; an unknown name gives -1, which the fallback below
            // replaces with 0.
            layer.defaultState = layer.FindState(def);
            if (layer.defaultState < 0 && !layer.states.empty())
                Log::ErrorF(
                    "animation controller {}: layer \"{}\" has no default state \"{}\"; its first state is "
                    "used",
                    source_, layer.name, def);
        }
        // Covers both an absent and an unknown default. Only a layer without states keeps -1.
        if (layer.defaultState < 0 && !layer.states.empty()) layer.defaultState = 0;
        if (l.contains("transitions")) {
            if (l["transitions"].is_array())
                for (const auto& t : l["transitions"]) ParseTransition(layer, t);
            else
                Log::ErrorF("animation controller {}: \"transitions\" of layer \"{}\" must be an array",
                            source_, layer.name);
        }
        layers_.push_back(std::move(layer));
    }

    void ParseState(AnimatorLayer& layer, const nlohmann::json& s) {
        AnimatorState st;
        if (!s.is_object() || !ReadField(s, "name", st.name) || st.name.empty()) {
            Log::ErrorF("animation controller {}: a state of layer \"{}\" has no name; skipped", source_,
                        layer.name);
            return;
        }
        // Names must be unique within a layer, since transitions and the default state find their
        // state by name.
        if (layer.FindState(st.name) >= 0) {
            Log::ErrorF(
                "animation controller {}: state \"{}\" appears twice in layer \"{}\"; the second is skipped",
                source_, st.name, layer.name);
            return;
        }
        st.clip = st.name;
        ReadField(s, "clip", st.clip);
        // Read into a local so that a rejected value never reaches the state: a length of -2 is
        // logged and st.length keeps its default of 1.
        float length = 1;
        if (ReadField(s, "length", length)) {
            if (length > 0)
                st.length = length;
            else
                Log::ErrorF("animation controller {}: state \"{}\" has length {} (must be > 0); 1 s is used",
                            source_, st.name, length);
        }
        ReadField(s, "loop", st.loop);
        ReadField(s, "speed", st.speed);
        std::string sp;
        if (ReadField(s, "speedParameter", sp)) {
            int p = FindParam(sp);
            if (p < 0 || params_[p].type != AnimatorParameterType::Float)
                Log::ErrorF(
                    "animation controller {}: state \"{}\" has speed parameter \"{}\", which is not a float "
                    "parameter; its speed is not scaled",
                    source_, st.name, sp);
            else
                st.speedParameter = p;
        }
        // The position here is the index that transitions will store. Skipped states take none, so
        // indices can differ from positions in the file.
        layer.states.push_back(std::move(st));
    }

    void ParseTransition(AnimatorLayer& layer, const nlohmann::json& t) {
        AnimatorTransition tr;
        std::string from, to;
        if (!t.is_object() || !ReadField(t, "from", from) || !ReadField(t, "to", to)) {
            Log::ErrorF(
                "animation controller {}: a transition of layer \"{}\" lacks \"from\" or \"to\"; skipped",
                source_, layer.name);
            return;
        }
        // Label for the log lines here and in ParseCondition, built once because several checks
        // below may need it.
        std::string what = fmt::format("transition {} -> {} of layer \"{}\"", from, to, layer.name);
        // -1 stands for both "*" and an unknown state, so the check below compares the text of
        // "from" again to tell them apart.
        tr.from = from == "*" ? -1 : layer.FindState(from);
        tr.to = layer.FindState(to);
        if ((from != "*" && tr.from < 0) || tr.to < 0) {
            Log::ErrorF("animation controller {}: {} names a state the layer lacks; skipped", source_, what);
            return;
        }
        // A present but bad exit time drops the transition rather than leaving it to fire on its
        // conditions alone. Zero is valid, which is why a separate flag records that an exit time
        // was given.
        if (t.contains("exitTime")) {
            if (ReadField(t, "exitTime", tr.exitTime) && tr.exitTime >= 0)
                tr.hasExitTime = true;
            else {
                Log::ErrorF("animation controller {}: {} has a bad exit time; skipped", source_, what);
                return;
            }
        }
        ReadField(t, "offset", tr.offset);
        if (tr.offset < 0) tr.offset = 0;
        ReadField(t, "canTransitionToSelf", tr.canTransitionToSelf);
        if (t.contains("conditions")) {
            if (!t["conditions"].is_array()) {
                Log::ErrorF("animation controller {}: \"conditions\" of {} must be an array; skipped",
                            source_, what);
                return;
            }
            for (const auto& c : t["conditions"]) {
                AnimatorCondition cond;
                // A transition that lost a condition would fire when it must not: drop it whole.
                if (!ParseCondition(c, what, cond)) return;
                tr.conditions.push_back(cond);
            }
        }
        // An empty "conditions" array counts as none. Such a transition would have nothing to hold
        // it back.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            Log::ErrorF("animation controller {}: {} has neither conditions nor an exit time; skipped",
                        source_, what);
            return;
        }
        // Nothing is added to the layer until every check has passed, so a dropped transition
        // leaves no index behind. The index is taken before the push: with two transitions stored,
        // the next one gets 2.
        int index = static_cast<int>(layer.transitions.size());
        layer.transitions.push_back(std::move(tr));
        // tr has been moved from, so the source index is read back from the stored copy. Each
        // transition is listed once, either under the layer's any-state list or under its source
        // state.
        if (from == "*")
            layer.anyStateTransitions.push_back(index);
        else
            layer.states[layer.transitions.back().from].transitions.push_back(index);
    }

    bool ParseCondition(const nlohmann::json& c, const std::string& what, AnimatorCondition& out) {
        std::string name, mode;
        if (!c.is_object() || !ReadField(c, "parameter", name)) {
            Log::ErrorF("animation controller {}: a condition of {} names no parameter; transition skipped",
                        source_, what);
            return false;
        }
        out.parameter = FindParam(name);
        if (out.parameter < 0) {
            Log::ErrorF("animation controller {}: {} tests unknown parameter \"{}\"; transition skipped",
                        source_, what, name);
            return false;
        }
        AnimatorParameterType type = params_[out.parameter].type;
        // The default mode follows the parameter's type, so it has to be set after the lookup and
        // before the read that may replace it.
        mode = type == AnimatorParameterType::Float ? "greater" : "true";
        ReadField(c, "mode", mode);
        ReadField(c, "threshold", out.threshold);
        bool isFloat = type == AnimatorParameterType::Float;
        // Stays false for an unknown mode, so that is refused like a mismatch. A trigger accepts
        // only "true", a bool also "false", and a float only "greater" or "less".
        bool ok = false;
        if (mode == "true") {
            out.mode = AnimatorConditionMode::If;
            ok = !isFloat;
        } else if (mode == "false") {
            out.mode = AnimatorConditionMode::IfNot;
            ok = type == AnimatorParameterType::Bool;
        } else if (mode == "greater" || mode == "less") {
            out.mode = mode == "greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
            ok = isFloat;
        }
        if (!ok)
            Log::ErrorF(
                "animation controller {}: {} tests {} parameter \"{}\" with mode \"{}\"; transition skipped",
                source_, what, ToString(type), name, mode);
        return ok;
    }

    // Same lookup as AnimatorController::FindParameter, but on the index still being filled.
    int FindParam(const std::string& name) const {
        auto it = index_.find(name);
        return it == index_.end() ? -1 : it->second;
    }

    std::vector<AnimatorParameter>& params_;
    std::unordered_map<std::string, int>& index_;
    std::vector<AnimatorLayer>& layers_;
    const std::string& source_;
};

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                       const std::string& source) {
    auto c = std::make_shared<AnimatorController>();
    c->path_ = source;
    // The parser is a temporary that ends with this statement; the controller is writable only
    // until it is returned as a pointer to const.
    Parser(c->parameters_, c->parameterIndex_, c->layers_, source).Run(j);
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    return Engine::Current().Service<AnimatorControllerCache>().Load(path);
}

}  // namespace fw
