#include "game/objects/RotateProxy.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

void RotateProxy::Load(const nlohmann::json& fields) {
    fw::ReadField(fields, "speed", speed);
}

void RotateProxy::Update() {
    const float dt = fw::Engine::Current().time().deltaTime();
    if (dt <= 0) return;
    // Composed with the rotation rather than added to read-back Euler angles: reading them back
    // folds the angles, which would make a turn about x stall at 90 degrees.
    transform()->Rotate(speed * dt);
}
