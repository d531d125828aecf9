#include "engine/scene/JsonFields.h"

#include "engine/log/Log.h"

namespace fw {
namespace {

bool Bad(const char* key, const char* want, const nlohmann::json& v) {
    Log::ErrorF("content field \"{}\": expected {}, got {}", key, want, v.dump());
    return false;
}

bool ParseFloats(const nlohmann::json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace

bool ReadField(const nlohmann::json& j, const char* key, bool& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    if (!v.is_boolean()) return Bad(key, "true or false", v);
    out = v.get<bool>();
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, int& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    if (!v.is_number_integer()) return Bad(key, "an integer", v);
    out = v.get<int>();
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, float& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    if (!v.is_number()) return Bad(key, "a number", v);
    out = v.get<float>();
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, std::string& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    if (!v.is_string()) return Bad(key, "a string", v);
    out = v.get<std::string>();
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, Vector2& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    float f[2];
    if (!ParseFloats(j[key], f, 2)) return Bad(key, "[x, y]", j[key]);
    out = {f[0], f[1]};
    return true;
}

bool ParseVector(const nlohmann::json& v, Vector3& out) {
    float f[3];
    if (!ParseFloats(v, f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, Vector3& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    if (!ParseVector(j[key], out)) return Bad(key, "[x, y, z]", j[key]);
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, Vector4& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    float f[4];
    if (!ParseFloats(j[key], f, 4)) return Bad(key, "[x, y, z, w]", j[key]);
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, Color& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    if (v.is_string()) {
        if (Color::FromHex(v.get<std::string>(), out)) return true;
        return Bad(key, "\"#RRGGBB\" or \"#RRGGBBAA\"", v);
    }
    float f[4] = {1, 1, 1, 1};
    if (v.is_array() && v.size() == 3 && ParseFloats(v, f, 3)) {
        out = {f[0], f[1], f[2], 1};
        return true;
    }
    if (ParseFloats(v, f, 4)) {
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return Bad(key, "a colour", v);
}

}  // namespace fw
