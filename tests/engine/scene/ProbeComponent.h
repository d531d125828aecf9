#pragma once
// A test component that records each lifecycle hook it receives as "label:Hook" in probeEvents,
// and reads two numeric fields with their defaults, for the scene-graph and prefab-loading tests.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/JsonFields.h"

namespace fwtest {

/// Hooks received by every Probe, in order; tests clear it in their set-up.
inline std::vector<std::string> probeEvents;

struct Probe : fw::Component {
    std::string label;
    float speed = 2.0f;
    int count = 3;
    void Load(const nlohmann::json& j) override {
        fw::ReadField(j, "label", label);
        fw::ReadField(j, "speed", speed);
        fw::ReadField(j, "count", count);
    }
    void Awake() override { probeEvents.push_back(label + ":Awake"); }
    void OnEnable() override { probeEvents.push_back(label + ":OnEnable"); }
    void Start() override { probeEvents.push_back(label + ":Start"); }
    void Update() override { probeEvents.push_back(label + ":Update"); }
    void OnDisable() override { probeEvents.push_back(label + ":OnDisable"); }
    void OnDestroy() override { probeEvents.push_back(label + ":OnDestroy"); }
};

}  // namespace fwtest
