#pragma once
// RotateProxy: turns a decoration ("RotateProxy" in a prefab, with "speed": [x, y, z]). Every
// frame it adds speed x frame time to the object's local Euler angles, so a speed of (0, 90, 0)
// turns it a quarter turn per second about its local y axis. It stands still while game time does.

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class RotateProxy : public fw::Component {
  public:
    fw::Vector3 speed;  // degrees per second about the local x, y and z axes

    /// Reads "speed" ([x, y, z], degrees per second).
    void Load(const nlohmann::json& fields) override;
    void Update() override;

  private:
    fw::Vector3 euler_;       // the local Euler angles being turned, degrees, each in [0, 360)
    fw::Quaternion written_;  // the local rotation this component set last
    bool seeded_ = false;     // euler_ holds the object's angles
};
