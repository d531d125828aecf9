#include "game/objects/RotateProxy.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

void RotateProxy::Load(const nlohmann::json& fields) {
    fw::ReadField(fields, "speed", speed);
}

namespace {

float Wrap360(float degrees) {
    const float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

bool Same(const fw::Quaternion& a, const fw::Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

void RotateProxy::Update() {
    const float dt = fw::Engine::Current().time().deltaTime();
    if (dt <= 0) return;
    fw::Transform* t = transform();
    // The angles are kept here, not read back every frame: reading them back folds x past 90
    // degrees (with y and z turned by 180), which would make a turn about x stall at 90. They
    // are read again when something else has turned the object since this component last did.
    // Read-back angles keep x within 90 degrees of level, so an object authored upside down
    // about x (x beyond 90) turns the other way about x; no shipped decoration is.
    if (!seeded_ || !Same(t->localRotation(), written_)) {
        euler_ = t->localEulerAngles();
        seeded_ = true;
    }
    const fw::Vector3 e = euler_ + speed * dt;
    euler_ = {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
    t->SetLocalEulerAngles(euler_);
    written_ = t->localRotation();
}
